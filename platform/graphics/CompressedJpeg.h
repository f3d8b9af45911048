// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegCoefficients.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <span>

// A JPEG file as it was read, with its header and the pixel format it is to
// be decoded to: what a bitmap filled from a JPEG image holds until it needs
// its pixels. The bytes are shared with the JPEG image, not copied. A
// progressive file's coefficients, when they were kept at its first decode,
// spare every later decode reading all its scans again.
struct CompressedJpeg {
    QByteArray Data;
    JpegHeader Header;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    std::shared_ptr<JpegCoefficients const> Coefficients;

    std::span<unsigned char const> Bytes() const
    {
        return ByteSpan(Data);
    }

    // DecodeJpegRegion's pixels.
    QImage Region(int32_t width, int32_t height) const
    {
        return Coefficients ? Coefficients->Region(width, height) : DecodeJpegRegion(Bytes(), PixelFormat, width, height);
    }

    // DecodeJpegCovering's pixels.
    QImage Covering(int32_t width, int32_t height) const
    {
        return Coefficients ? Coefficients->Covering(width, height) : DecodeJpegCovering(Bytes(), PixelFormat, width, height);
    }
};
