// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include "fuzz/FuzzSupport.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>

namespace {

// The decoded picture is what the header promised, upright and in the
// promised form. A
// palette picture whose pixels index past its palette would show colours
// that are not in the file.
void CheckDecoded(QImage const& image, JpegHeader const& header, TJPEGPixelFormat pixelFormat)
{
    Require(image.width() == header.Width && image.height() == header.Height, "the decoded size is the header's size");
    bool const palette = header.Grayscale || pixelFormat == TJPEGPixelFormat::jf8Bit;
    Require(image.format() == (palette ? QImage::Format_Indexed8 : QImage::Format_RGB888), "the decoded form follows the pixel format");
    TBitmap const bitmap(image);
    Require(bitmap.PixelFormat() == (palette ? TPixelFormat::pf8bit : TPixelFormat::pf24bit), "the bitmap reports the decoded depth");
    if (!palette)
        return;
    int const colours = image.colorCount();
    Require(colours > 0 && colours <= 236, "a palette picture has 1 to 236 colours");
    for (int y = 0; y < image.height(); ++y) {
        uchar const* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            Require(row[x] < colours, "every pixel indexes the palette");
    }
}

}

// The decode for a preview reads the whole file, so it fails exactly where
// the whole decode fails, with the same text, and otherwise covers its size;
// keeping a progressive file's coefficients changes nothing of that. Returns
// the kept coefficients, if any.
JpegKeptCoefficients CheckPreview(std::span<uint8_t const> data, JpegHeader const& header, TJPEGPixelFormat pixelFormat, std::string const& failure)
{
    QSize const size(header.Width / 5 + 1, header.Height / 3 + 1);
    QSize const corner(header.Width * 2 / 3 + 1, header.Height / 2 + 1);
    try {
        PreviewPicture const preview = DecodeJpegPreview(data, pixelFormat, size);
        Require(failure.empty(), "a file whose whole decode fails fails its preview decode");
        Require(preview.Pixels.width() >= size.width() && preview.Pixels.height() >= size.height(), "the preview covers its size");
        Require(preview.Whole == QSize(header.Width, header.Height), "the preview stands for the whole picture");
        JpegDecodeAnswer showing = DecodeJpegAsAsked(data, pixelFormat, JpegShowing { size, corner });
        Require(showing.Pixels == preview.Pixels, "keeping coefficients gives the same preview");
        Require(showing.Kept.File.isEmpty() || header.Progressive, "only a progressive file keeps coefficients");
        return std::move(showing.Kept);
    } catch (Exception const& error) {
        Require(error.what() == failure, "the preview decode fails as the whole decode does");
    }
    try {
        DecodeJpegAsAsked(data, pixelFormat, JpegShowing { size, corner });
        Require(false, "a file whose preview decode fails fails it keeping coefficients");
    } catch (Exception const& error) {
        Require(error.what() == failure, "keeping coefficients fails as the whole decode does");
    }
    return {};
}

// A corner decoded alone, from the file or from its kept coefficients (for
// corners within `within`), has exactly the whole decode's pixels; one
// reaching past the picture is the whole picture.
void CheckCorner(std::function<QImage(int32_t, int32_t)> const& decodeCorner, QImage const& whole, QSize within)
{
    for (QSize const corner : { QSize(whole.width() * 2 / 3 + 1, whole.height() / 2 + 1), QSize(whole.width() + 5, 17) }) {
        QRect const inside(QPoint(0, 0), corner.boundedTo(whole.size()));
        if (inside.width() > within.width() || inside.height() > within.height())
            continue;
        QImage const decoded = decodeCorner(corner.width(), corner.height());
        Require(decoded.copy(inside) == whole.copy(inside), "a corner has the whole decode's pixels");
    }
}

void FuzzJpegDecoding(std::span<uint8_t const> data)
{
    if (IsTooLargeToFuzz(data))
        return;
    JpegHeader header;
    try {
        header = ReadJpegHeader(data);
    } catch (Exception const& error) {
        Require(*error.what() != '\0', "a failure has a text");
        return;
    }
    Require(header.Width > 0 && header.Height > 0, "a parsed header has a size");
    Require(header.Orientation >= 1 && header.Orientation <= 8, "an orientation is 1 to 8");
    for (TJPEGPixelFormat pixelFormat : { TJPEGPixelFormat::jf24Bit, TJPEGPixelFormat::jf8Bit }) {
        QImage whole;
        std::string failure;
        try {
            whole = DecodeJpeg(data, pixelFormat);
            CheckDecoded(whole, header, pixelFormat);
            Require(IsPictureSizeAllowed(header.Width, header.Height), "a picture above the bound is refused");
        } catch (Exception const& error) {
            Require(*error.what() != '\0', "a failure has a text");
            failure = error.what();
        }
        JpegKeptCoefficients const kept = CheckPreview(data, header, pixelFormat, failure);
        if (!failure.empty())
            continue;
        CheckCorner([&](int32_t width, int32_t height) { return DecodeJpegCorner(data, pixelFormat, width, height); }, whole, whole.size());
        if (!kept.File.isEmpty())
            CheckCorner([&](int32_t width, int32_t height) { return DecodeJpegCorner(ByteSpan(kept.File), pixelFormat, width, height); }, whole, kept.Corner);
    }
}
