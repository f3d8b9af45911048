// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/JpegDecoding.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

struct OpenJpegDecompressor;

// Every coefficient of a progressive JPEG file, read from all its scans once
// (DecodeJpegCoveringKeepingCoefficients) and held with the file's bytes. A
// progressive file's pixels cannot be decoded before its last scan is read,
// so without them each region would read the whole file again.
//
// A region or another scale is decoded by writing the blocks it needs, their
// coefficients unchanged, as a small baseline file of their own with the
// same orientation, and decoding that: the library's own inverse DCT,
// upsampling and colour conversion then give exactly the pixels a decode of
// the whole file gives. Should the library refuse to write those blocks (as
// it may for coefficients no encoder makes), the file itself is decoded.
//
// Not for two threads at once: reading the coefficients goes through the
// library's memory manager.
class JpegCoefficients {
public:
    JpegCoefficients(std::unique_ptr<OpenJpegDecompressor> decompressor, QByteArray data, TJPEGPixelFormat pixelFormat);
    ~JpegCoefficients();

    // What DecodeJpegRegion gives on the file.
    QImage Region(int32_t width, int32_t height) const;

    // What DecodeJpegCovering gives on the file.
    QImage Covering(int32_t width, int32_t height) const;

private:
    std::unique_ptr<OpenJpegDecompressor> m_decompressor;
    QByteArray m_data;
    TJPEGPixelFormat m_pixelFormat;
};
