// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/OverFace.h"
#include "platform/graphics/PictureReduction.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"
#include "platform/graphics/formats/UprightRows.h"

#include "platform/testing/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <random>
#include <string>

namespace {

// Checks how transparent pixels are laid over a face colour and how pictures are reduced by area
// average. Small pictures have results worked out by hand; random ones in several formats are
// compared with ReferenceReduction, a slow sum over the whole picture. Previews are tested first
// with hand-built pixels, then with ones decoded from a JPEG in each orientation. Pixels turns
// results into lists for exact comparison, while MeanDifference leaves the JPEG case a tolerance,
// because a scaled decode does not match a full one exactly.
constexpr TColor Face = 0xFFEFEFEF;

// Fills the picture row by row from the top left. The list must hold at least width * height
// colours, as the iterator is not checked against its end.
QImage Rgb(int width, int height, std::initializer_list<QRgb> pixels)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto pixel = pixels.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, *pixel++);
    }
    return image;
}

// Smooth detail a few tens of pixels across in every channel, as in a photo,
// so that content shown a pixel away from its place differs.
QImage PhotoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The values stay between 28 and 228, so no channel is clipped. The divisors differ in
            // size and sign, so the waves of the three channels run in different directions.
            auto const wave = [&](double across, double down) { return static_cast<int>(128 + 100 * std::sin(x / across + y / down)); };
            image.setPixel(x, y, qRgb(wave(18, 26), wave(-22, 14), wave(34, -10)));
        }
    }
    return image;
}

// The mean difference of two pictures of one size, over every channel.
double MeanDifference(QImage const& a, QImage const& b)
{
    // Both pictures are read at the coordinates of `a`, so `b` must be at least as large. One
    // channel off by 9 in every pixel gives a mean of 3.
    int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb const p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return static_cast<double>(sum) / (3.0 * a.width() * a.height());
}

// Reading through pixel() turns every format into QRgb, so pictures compare by colour and the
// padding at row ends plays no part. The list does not record the sides: a 2 x 1 and a 1 x 2
// picture of the same colours compare equal.
std::vector<QRgb> Pixels(QImage const& image)
{
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    }
    return pixels;
}

TEST(OverFace, keepsOpaquePixelsAndBlendsTheRestWithTheFaceRounded)
{
    // The three channels of the face differ, so a blend that mixed up channels would show.
    TColor const face = qRgb(0, 100, 255);
    EXPECT_EQ(OverFace(qRgba(1, 2, 3, 255), face), qRgb(1, 2, 3));
    EXPECT_EQ(OverFace(qRgba(200, 7, 9, 0), face), face) << "the colour stored under a transparent pixel never shows";
    // 255 * 51 / 255 = 51; (100 * 204) / 255 = 80; (255 * 51 + 255 * 204) / 255 = 255.
    EXPECT_EQ(OverFace(qRgba(255, 0, 255, 51), face), qRgb(51, 80, 255));
    // (10 * 128 + 0 * 127) / 255 = 5.02; (0 * 128 + 100 * 127) / 255 = 49.8.
    EXPECT_EQ(OverFace(qRgba(10, 0, 0, 128), face), qRgb(5, 50, 127));
}

TEST(OpaqueOverFace, convertsOpaqueFormatsAndLaysTransparencyOverTheFace)
{
    // The first pixel keeps a red of 200 under zero alpha, which must give way to the face
    // entirely; the second is opaque and must come through unchanged.
    QImage transparent(2, 1, QImage::Format_ARGB32);
    transparent.setPixel(0, 0, qRgba(200, 0, 0, 0));
    transparent.setPixel(1, 0, qRgba(10, 20, 30, 255));
    QImage const opaque = OpaqueOverFace(transparent, Face);
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
    EXPECT_EQ(Pixels(opaque), (std::vector<QRgb> { Face, qRgb(10, 20, 30) }));

    QImage const packed = Rgb(2, 1, { qRgb(1, 2, 3), qRgb(4, 5, 6) }).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(Pixels(OpaqueOverFace(packed, Face)), (std::vector<QRgb> { qRgb(1, 2, 3), qRgb(4, 5, 6) }));
}

TEST(OpaqueOverFace, laysAColourTableOverTheFaceAndShowsAnIndexBeyondItBlack)
{
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgba(9, 9, 9, 0), qRgb(1, 2, 3) });
    indexed.scanLine(0)[0] = 0;
    indexed.scanLine(0)[1] = 1;
    // The table has two entries, so 7 points beyond it and must give black, not whatever lies
    // after the table in memory.
    indexed.scanLine(0)[2] = 7;
    EXPECT_EQ(Pixels(OpaqueOverFace(indexed, Face)), (std::vector<QRgb> { Face, qRgb(1, 2, 3), clBlack }));
}

TEST(ReducePicture, byWholeRatiosGivesTheRoundedMeanOfEachBlock)
{
    // Two 2 x 2 blocks. Red means 25 and 0.75, green 254.75 and 255, blue
    // 0.5 (rounded up) and 0.25.
    QImage const picture = Rgb(4, 2,
        { qRgb(10, 255, 0), qRgb(20, 255, 0), qRgb(0, 255, 0), qRgb(1, 255, 1),
            qRgb(30, 255, 0), qRgb(40, 254, 2), qRgb(1, 255, 0), qRgb(1, 255, 0) });

    // Both ratios are 2, so every source pixel belongs to one block with equal weight. Cutting off
    // fractions would give 254 for the first green and 0 for the first blue.
    QImage const reduced = ReducePicture(picture, QSize(2, 1), Face);

    EXPECT_EQ(reduced.format(), QImage::Format_RGB32);
    EXPECT_EQ(Pixels(reduced), (std::vector<QRgb> { qRgb(25, 255, 1), qRgb(1, 255, 0) }));
}

TEST(ReducePicture, weighsPartlyCoveredPixelsByTheirCoveredPart)
{
    // Three pixels into two: each result pixel covers one and a half.
    QImage const row = Rgb(3, 1, { qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(180, 180, 180) });
    // The middle pixel is split between both results: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) /
    // 1.5 = 150.
    EXPECT_EQ(Pixels(ReducePicture(row, QSize(2, 1), Face)), (std::vector<QRgb> { qRgb(30, 30, 30), qRgb(150, 150, 150) }));

    // The same numbers stacked vertically, so that the weights of rows are tested apart from those
    // of columns.
    QImage const column = Rgb(1, 3, { qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(180, 180, 180) });
    EXPECT_EQ(Pixels(ReducePicture(column, QSize(1, 2), Face)), (std::vector<QRgb> { qRgb(30, 30, 30), qRgb(150, 150, 150) }));
}

TEST(ReducePicture, ofOnePixelIsThatPixelOverTheFace)
{
    // Nothing is reduced here, yet the transparent pixel must still be laid over the face and not
    // be copied as it is.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.setPixel(0, 0, qRgba(255, 0, 0, 0));
    EXPECT_EQ(ReducePicture(pixel, QSize(1, 1), Face).pixel(0, 0), Face);
    pixel.setPixel(0, 0, qRgba(255, 0, 0, 255));
    EXPECT_EQ(ReducePicture(pixel, QSize(1, 1), Face).pixel(0, 0), qRgb(255, 0, 0));
}

TEST(ReducePicture, ofAPictureTallerThanAColumnSumCanCountIsStillItsMean)
{
    // 2^32 / 255 rows of white would overflow a 32-bit sum of one column.
    QImage tall(1, 16843010, QImage::Format_Indexed8);
    tall.setColorTable({ qRgb(255, 255, 255) });
    tall.fill(0);

    EXPECT_EQ(ReducePicture(tall, QSize(1, 1), Face).pixel(0, 0), qRgb(255, 255, 255));
}

// What a result pixel should be: the mean of the pixels the tiles show, summed
// naively over the whole picture.
QImage ReferenceReduction(QImage const& picture, QSize size, TColor face)
{
    QImage const pixels = OpaqueOverFace(picture, face);
    int64_t const sw = picture.width(), sh = picture.height(), tw = size.width(), th = size.height();
    // The length two intervals share, or 0 when they do not meet.
    auto const overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) { return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0)); };
    QImage result(size, QImage::Format_RGB32);
    for (int64_t y = 0; y < th; ++y) {
        for (int64_t x = 0; x < tw; ++x) {
            int64_t sums[3] {};
            for (int64_t sy = 0; sy < sh; ++sy) {
                for (int64_t sx = 0; sx < sw; ++sx) {
                    // Both pictures are laid on one axis of sw * tw units, where a source pixel is
                    // tw long and a result pixel sw, so the weights are whole numbers. For 3
                    // pixels into 2, the source pixels span 0-2, 2-4 and 4-6 and the first result
                    // 0-3, giving weights 2, 1 and 0.
                    int64_t const weight = overlap(sx * tw, (sx + 1) * tw, x * sw, (x + 1) * sw)
                        * overlap(sy * th, (sy + 1) * th, y * sh, (y + 1) * sh);
                    QRgb const pixel = pixels.pixel(static_cast<int>(sx), static_cast<int>(sy));
                    sums[0] += weight * qRed(pixel);
                    sums[1] += weight * qGreen(pixel);
                    sums[2] += weight * qBlue(pixel);
                }
            }
            // The weights of one result pixel add up to its own area, sw * sh. Adding half of that
            // before dividing rounds to the nearest value, halves upwards.
            int64_t const total = sw * sh;
            result.setPixel(static_cast<int>(x), static_cast<int>(y),
                qRgb(static_cast<int>((sums[0] + total / 2) / total), static_cast<int>((sums[1] + total / 2) / total),
                    static_cast<int>((sums[2] + total / 2) / total)));
        }
    }
    return result;
}

// A picture of random colours and transparency in `format`, made by Qt's own
// conversion; indexed pictures get a short colour table with transparent
// entries, and indexes beyond it.
QImage RandomPicture(QSize size, QImage::Format format, unsigned seed)
{
    // A fixed seed repeats the picture from run to run. Another standard library may draw other
    // colours, which does no harm, because the reduction and its reference get the same picture.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    if (format == QImage::Format_Indexed8) {
        QImage indexed(size, format);
        QList<QRgb> table;
        // Every third entry gets a random alpha. Indexes run to 255 and the table ends at 199, so
        // about a fifth of the pixels lie beyond it.
        for (int i = 0; i < 200; ++i)
            table.append(qRgba(byte(random), byte(random), byte(random), i % 3 == 0 ? byte(random) : 255));
        indexed.setColorTable(table);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                indexed.scanLine(y)[x] = static_cast<uchar>(byte(random));
        }
        return indexed;
    }
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba(byte(random), byte(random), byte(random), byte(random)));
    }
    return picture.convertToFormat(format);
}

// The name becomes part of a test's name, so it must be unique and made of letters and digits.
struct ReductionCase {
    char const* Name;
    QSize From;
    QSize To;
};

std::string FormatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
        return "RGB32";
    case QImage::Format_ARGB32:
        return "ARGB32";
    case QImage::Format_ARGB32_Premultiplied:
        return "ARGB32Premultiplied";
    case QImage::Format_RGB888:
        return "RGB888";
    case QImage::Format_RGB16:
        return "RGB16";
    case QImage::Format_Indexed8:
        return "Indexed8";
    case QImage::Format_Mono:
        return "Mono";
    // A format added to the suite needs its own case above: falling through to this name would
    // give two tests the same one, which GoogleTest rejects.
    default:
        return "Grayscale8";
    }
}

// The tuple's order is that of the two lists given to Combine: shape first, then format.
class ReductionAgainstTheReference : public testing::TestWithParam<std::tuple<ReductionCase, QImage::Format>> { };

TEST_P(ReductionAgainstTheReference, givesTheSamePixels)
{
    auto const& [shape, format] = GetParam();
    QImage const picture = RandomPicture(shape.From, format, static_cast<unsigned>(shape.From.width() * 31 + format));

    // The reference takes its colours from OpaqueOverFace, so this comparison tests the averaging;
    // the colours themselves rest on the OpaqueOverFace tests above.
    EXPECT_EQ(Pixels(ReducePicture(picture, shape.To, Face)), Pixels(ReferenceReduction(picture, shape.To, Face)));
}

// Every shape is run in every format, 8 * 8 = 64 tests. The reference visits the whole source for
// each result pixel, so a large source should go with a small result.
INSTANTIATE_TEST_SUITE_P(ShapesAndFormats, ReductionAgainstTheReference,
    testing::Combine(
        testing::Values(ReductionCase { "sameSize", { 9, 6 }, { 9, 6 } }, ReductionCase { "wholeRatios", { 12, 9 }, { 4, 3 } },
            ReductionCase { "partRatios", { 13, 7 }, { 5, 3 } }, ReductionCase { "onePixel", { 1, 1 }, { 1, 1 } },
            ReductionCase { "rowToOnePixel", { 17, 1 }, { 1, 1 } }, ReductionCase { "wideExtreme", { 3001, 2 }, { 7, 1 } },
            ReductionCase { "tallExtreme", { 2, 3001 }, { 1, 7 } },
            ReductionCase { "widerThanAStripe", { 9000, 3 }, { 5, 2 } }),
        testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
            QImage::Format_RGB16, QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_Grayscale8)),
    [](auto const& tested) { return std::string(std::get<0>(tested.param).Name) + "_" + FormatName(std::get<1>(tested.param)); });

}

// A preview's pixels at the end of a side whose squares reach past the
// picture stand only for the part inside, wherever the mirroring put them.
TEST(ReducePicture, weighsEachPixelOfAPreviewByThePartOfThePictureItStandsFor)
{
    // Three squares of 4 pixels over a picture 10 wide: the last (or, with
    // the offset, the first) stands for 2 pixels.
    QImage const row = Rgb(3, 1, { qRgb(40, 40, 40), qRgb(80, 80, 80), qRgb(250, 250, 250) });
    // Pixel i covers the picture from 4 * i minus the offset, 4 wide, cut to 0-10. Without an
    // offset that is 0-4, 4-8 and 8-10; with an offset of 2 it is 0-2, 2-6 and 6-10. Equal weights
    // would give 123 in both cases.
    PreviewPicture const lastPartial { row, QSize(10, 1), 4, QPoint(0, 0) };
    PreviewPicture const firstPartial { row, QSize(10, 1), 4, QPoint(2, 0) };

    // (4 * 40 + 4 * 80 + 2 * 250) / 10 = 98; (2 * 40 + 4 * 80 + 4 * 250) / 10 = 140.
    EXPECT_EQ(Pixels(ReducePicture(lastPartial, QSize(1, 1), Face)), (std::vector<QRgb> { qRgb(98, 98, 98) }));
    EXPECT_EQ(Pixels(ReducePicture(firstPartial, QSize(1, 1), Face)), (std::vector<QRgb> { qRgb(140, 140, 140) }));
    // Halves of 5 pixels: 4 * 40 + 1 * 80 and 3 * 80 + 2 * 250, each over 5.
    EXPECT_EQ(Pixels(ReducePicture(lastPartial, QSize(2, 1), Face)), (std::vector<QRgb> { qRgb(48, 48, 48), qRgb(148, 148, 148) }));
    // The same weights down a column, so that a short last row is weighed too.
    QImage const column = Rgb(1, 3, { qRgb(40, 40, 40), qRgb(80, 80, 80), qRgb(250, 250, 250) });
    PreviewPicture const lastRowPartial { column, QSize(1, 10), 4, QPoint(0, 0) };
    EXPECT_EQ(Pixels(ReducePicture(lastRowPartial, QSize(1, 1), Face)), (std::vector<QRgb> { qRgb(98, 98, 98) }));
}

// A photo whose sides are no whole number of blocks is shown from its preview
// as an exact area average of its whole decode shows it, within what the
// scaled decode itself changes, at every scale and in every orientation.
TEST(ReducePicture, ofAJpegPreviewIsCloseToTheAreaAverageOfTheWholePicture)
{
    // 1001 is 125 * 8 + 1 and 745 is 93 * 8 + 1, so at scale 1/8 the last preview pixel of each
    // side stands for a single pixel of the picture.
    QByteArray const file = EncodeJpeg(PhotoLikePicture(1001, 745), JpegKind::Baseline);
    struct Case {
        QSize Shown;
        int Scale;
    };
    // The scale is the largest of 8, 4 and 2 that leaves the preview no smaller than the size
    // shown: 1001 / 120 is 8.3, 1001 / 160 is 6.3 and 1001 / 400 is 2.5.
    for (Case const& c : { Case { { 120, 90 }, 8 }, Case { { 160, 120 }, 4 }, Case { { 400, 300 }, 2 } }) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE("scale 1/" + std::to_string(c.Scale) + ", orientation " + std::to_string(orientation));
            QByteArray const data = WithApp1(file, ExifBlock(orientation, true));
            QImage const whole = DecodeJpeg(ByteSpan(data), TJPEGPixelFormat::jf24Bit);
            // When the orientation turns the picture on its side, the size shown must turn with
            // it. Otherwise 745 pixels would go into 120, a ratio of 6.2, and the expected scale
            // of 8 would no longer fit.
            QSize const size = UprightRows::SwapsSides(orientation) ? c.Shown.transposed() : c.Shown;
            PreviewPicture const preview = DecodeJpegPreview(ByteSpan(data), TJPEGPixelFormat::jf24Bit, size);
            // Without this check a preview decoded at full size would pass the comparison below
            // without testing the scaled path.
            ASSERT_EQ(preview.Scale, c.Scale);

            // Both sides go through ReducePicture to the same size, so what remains is the
            // difference between the scaled and the full decode, at most 3 levels of 255 on
            // average.
            EXPECT_LE(MeanDifference(ReducePicture(preview, size, Face), ReducePicture(whole, size, Face)), 3.0);
        }
    }
}
