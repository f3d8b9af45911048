// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/PreviewPicture.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// A JPEG file as a bitmap holds it compressed (TBitmap says when, and what
// each operation does): the file's bytes as they were read, shared with the
// JPEG image, not copied; its header; the pixel format it is decoded to; and
// for a complete progressive file, the kept coefficients of the board's
// largest corner. Every copy of the bitmap shares one, unchanged.
struct CompressedJpeg {
    QByteArray Data;
    JpegHeader Header;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    JpegKeptCoefficients Kept;

    // The whole picture's pixels, from the file.
    QImage DecodeWhole() const;

    // The corner of `width` x `height`, as DecodeJpegCorner gives it: from the
    // kept coefficients where they cover it, else from the file.
    QImage DecodeCorner(int32_t width, int32_t height) const;

    // The preview for a view of `size`, from the file.
    PreviewPicture DecodePreview(QSize size) const;
};
