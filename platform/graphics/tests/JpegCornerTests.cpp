// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/testing/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Odd sides, so the last blocks and MCUs of every row and column are partial.
constexpr int PictureWidth = 389;
constexpr int PictureHeight = 261;

// Detail at every scale in every colour plane, so that a colour sample or a
// block taken from the wrong neighbour changes the pixels next to it.
QImage Photo()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            unsigned const noise = (static_cast<unsigned>(x) * 2654435761U) ^ (static_cast<unsigned>(y) * 40503U);
            image.setPixel(x, y, qRgb((x + (noise >> 9) % 64) & 0xFF, (y * 3 + (noise >> 13) % 48) & 0xFF, ((x ^ y) + (noise >> 5) % 32) & 0xFF));
        }
    }
    return image;
}

struct File {
    std::string Name;
    QByteArray Data;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    bool KeepsCoefficients = false; // progressive, every coefficient complete, written again by the library
};

std::vector<File> Files()
{
    QImage const photo = Photo();
    QByteArray const baseline = EncodeJpeg(photo, JpegKind::Baseline);
    return {
        { "baseline 4:4:4", EncodeJpeg(photo, JpegKind::Baseline, { .LumaHorizontal = 1, .LumaVertical = 1 }) },
        { "baseline 4:2:2", EncodeJpeg(photo, JpegKind::Baseline, { .LumaHorizontal = 2, .LumaVertical = 1 }) },
        { "baseline 4:2:0", baseline },
        { "baseline 4:4:0", EncodeJpeg(photo, JpegKind::Baseline, { .LumaHorizontal = 1, .LumaVertical = 2 }) },
        { "progressive 4:2:0", EncodeJpeg(photo, JpegKind::Progressive), TJPEGPixelFormat::jf24Bit, true },
        { "progressive 4:4:4", EncodeJpeg(photo, JpegKind::Progressive, { .LumaHorizontal = 1, .LumaVertical = 1 }), TJPEGPixelFormat::jf24Bit, true },
        { "progressive 4:4:0", EncodeJpeg(photo, JpegKind::Progressive, { .LumaHorizontal = 1, .LumaVertical = 2 }), TJPEGPixelFormat::jf24Bit, true },
        { "arithmetic 4:2:0", EncodeJpeg(photo, JpegKind::Baseline, { .Arithmetic = true }) },
        { "arithmetic progressive 4:2:2",
            EncodeJpeg(photo, JpegKind::Progressive, { .LumaHorizontal = 2, .LumaVertical = 1, .Arithmetic = true }), TJPEGPixelFormat::jf24Bit, true },
        { "restart markers every MCU row", EncodeJpeg(photo, JpegKind::Baseline, { .RestartRows = 1 }) },
        { "restart markers, 4:2:2", EncodeJpeg(photo, JpegKind::Baseline, { .LumaHorizontal = 2, .LumaVertical = 1, .RestartRows = 2 }) },
        { "grey", EncodeJpeg(photo, JpegKind::Grayscale) },
        { "Adobe CMYK", EncodeJpeg(photo, JpegKind::AdobeCmyk) },
        { "YCCK", EncodeJpeg(photo, JpegKind::Ycck) },
        { "progressive grey", EncodeJpeg(photo, JpegKind::Grayscale, { .Progressive = true }), TJPEGPixelFormat::jf24Bit, true },
        { "progressive YCCK", EncodeJpeg(photo, JpegKind::Ycck, { .Progressive = true }), TJPEGPixelFormat::jf24Bit, true },
        { "progressive quantized to 236 colours", EncodeJpeg(photo, JpegKind::Progressive), TJPEGPixelFormat::jf8Bit },
        { "progressive, a table redefined between scans",
            WithQuantizationTableRedefinedAfterFirstScan(EncodeJpeg(photo, JpegKind::Progressive)) },
        { "progressive CMYK, a table redefined between scans",
            WithQuantizationTableRedefinedAfterFirstScan(EncodeJpeg(photo, JpegKind::AdobeCmyk, { .Progressive = true })) },
        { "baseline cut short", baseline.left(baseline.size() * 3 / 5) },
        { "progressive cut after two scans", WithOnlyFirstScans(EncodeJpeg(photo, JpegKind::Progressive), 2) },
        { "baseline quantized to 236 colours", baseline, TJPEGPixelFormat::jf8Bit },
    };
}

// The corners a deal decodes, for an upright picture of `width` x `height`:
// boards of tiles of several sizes as large as fit (reaching to within a tile
// of the right and bottom edges), boards of one tile far inside them, the
// whole picture and more than it. A mirrored picture's corner comes from its
// far side, so one corner is chosen to start there on a whole MCU.
std::vector<QSize> Corners(int width, int height)
{
    std::vector<QSize> corners { { width, height }, { 2 * width, 2 * height }, { width, 16 }, { 16, height },
        { width - 160, height - 160 } };
    for (int tile : { 16, 40, 64, 100, 128 }) {
        corners.emplace_back(width / tile * tile, height / tile * tile);
        corners.emplace_back(tile, tile);
    }
    return corners;
}

// The first pixel (as stored: an index or three bytes) where two pictures of
// one format and size differ, or where their colour tables do.
std::optional<QPoint> FirstDifference(QImage const& a, QImage const& b)
{
    if (a.colorTable() != b.colorTable())
        return QPoint(-1, -1);
    int const bytesPerPixel = a.depth() / 8;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::memcmp(a.constScanLine(y) + x * bytesPerPixel, b.constScanLine(y) + x * bytesPerPixel, static_cast<std::size_t>(bytesPerPixel)) != 0)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// `corner` is the top-left `size` of `whole`, pixel for pixel.
void ExpectCornerOf(QImage const& whole, QImage const& corner, QSize size)
{
    QImage const expected = whole.copy(QRect(QPoint(0, 0), size.boundedTo(whole.size())));
    ASSERT_EQ(corner.size(), expected.size());
    ASSERT_EQ(corner.format(), expected.format());
    std::optional<QPoint> const difference = FirstDifference(corner, expected);
    ASSERT_FALSE(difference.has_value()) << "first differing pixel " << difference->x() << "," << difference->y();
}

std::string CaseName(File const& file, int orientation, QSize corner)
{
    return file.Name + ", orientation " + std::to_string(orientation) + ", corner " + std::to_string(corner.width()) + "x"
        + std::to_string(corner.height());
}

}

// The pixels of every corner a board can cover, decoded alone, are those of
// the whole picture decoded, whatever the file's sampling, coding and
// orientation: the tiles cut from either are the same.
TEST(DecodeJpegCorner, givesTheSamePixelsAsTheWholePicture)
{
    for (File const& file : Files()) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            QByteArray const data = WithApp1(file.Data, ExifBlock(orientation, orientation % 2 == 0));
            QImage const whole = DecodeJpeg(ByteSpan(data), file.PixelFormat);
            for (QSize const corner : Corners(whole.width(), whole.height())) {
                SCOPED_TRACE(CaseName(file, orientation, corner));
                ExpectCornerOf(whole, DecodeJpegCorner(ByteSpan(data), file.PixelFormat, corner.width(), corner.height()), corner);
            }
        }
    }
}

// Decoded to be shown, a file gives the preview DecodeJpegPreview gives and,
// for a complete progressive file the library writes again, the kept
// coefficients of the corner asked for, from which every corner within it
// decodes to the whole picture's pixels. That corner is smaller than the
// picture, so its blocks end inside it on the sides away from the upright top
// left.
TEST(JpegShowing, keepsTheCoefficientsOfTheCornerOfACompleteProgressiveFile)
{
    QSize const kept(250, 250);
    for (File const& file : Files()) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(file.Name + ", orientation " + std::to_string(orientation));
            QByteArray const data = WithApp1(file.Data, ExifBlock(orientation, orientation % 2 == 0));
            JpegDecodeAnswer const decoded = DecodeJpegAsAsked(ByteSpan(data), file.PixelFormat, JpegShowing { QSize(60, 40), kept });
            PreviewPicture const preview = DecodeJpegPreview(ByteSpan(data), file.PixelFormat, QSize(60, 40));
            ExpectCornerOf(preview.Pixels, decoded.Pixels, preview.Pixels.size());
            ASSERT_EQ(!decoded.Kept.File.isEmpty(), file.KeepsCoefficients);
            if (decoded.Kept.File.isEmpty())
                continue;
            ASSERT_EQ(decoded.Kept.Corner, kept);
            QImage const whole = DecodeJpeg(ByteSpan(data), file.PixelFormat);
            for (QSize const corner : Corners(whole.width(), whole.height())) {
                if (corner.width() > kept.width() || corner.height() > kept.height())
                    continue;
                SCOPED_TRACE(CaseName(file, orientation, corner));
                ExpectCornerOf(whole, DecodeJpegCorner(ByteSpan(decoded.Kept.File), file.PixelFormat, corner.width(), corner.height()), corner);
            }
        }
    }
}
