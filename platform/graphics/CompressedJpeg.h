// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/JpegDecoding.h"

#include <QByteArray>

#include <cstddef>
#include <span>

// A JPEG file as it was read, with its header and the pixel format it is to
// be decoded to: what a bitmap filled from a JPEG image holds until it needs
// its pixels. The bytes are shared with the JPEG image, not copied.
struct CompressedJpeg {
    QByteArray Data;
    JpegHeader Header;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;

    std::span<unsigned char const> Bytes() const
    {
        return { reinterpret_cast<unsigned char const*>(Data.constData()), static_cast<std::size_t>(Data.size()) };
    }
};
