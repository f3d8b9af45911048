// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/CompressedJpeg.h"

#include "platform/graphics/formats/ByteSpan.h"

QImage CompressedJpeg::DecodeWhole() const
{
    return DecodeJpeg(ByteSpan(Data), PixelFormat);
}

QImage CompressedJpeg::DecodeCorner(int32_t width, int32_t height) const
{
    // A corner reaching past the picture is the whole picture, which the
    // kept coefficients cover only when they cover the picture.
    bool const covered = !Kept.File.isEmpty() && std::min(width, Header.Width) <= Kept.Corner.width()
        && std::min(height, Header.Height) <= Kept.Corner.height();
    return DecodeJpegCorner(ByteSpan(covered ? Kept.File : Data), PixelFormat, width, height);
}

PreviewPicture CompressedJpeg::DecodePreview(QSize size) const
{
    return DecodeJpegPreview(ByteSpan(Data), PixelFormat, size);
}
