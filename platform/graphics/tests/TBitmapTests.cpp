// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"

#include "platform/testing/PictureFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests the loading of bitmap files at several colour depths and the copying of rectangles between
// bitmaps. Small builders make pictures or raw rows with one telling pixel. The loading test
// writes them out as files, loads them and compares the size, the pixel format and one probed
// colour. The copy tests stay in memory and use a picture whose colours depend on the position, so
// a pixel taken from the wrong place shows.
QImage MonoPicture()
{
    // Nine pixels need two bytes per 1-bit row; the white pixel is the first bit of the second
    // byte of the last row.
    QImage image(9, 5, QImage::Format_Mono);
    image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    image.fill(0);
    image.setPixel(8, 4, 1);
    return image;
}

// The last pixel takes the highest palette index, so the count must lie between 1 and 256. With 16
// colours that pixel is qRgb(15, 240, 7), with 256 it is qRgb(255, 0, 7).
QImage IndexedPicture(int colours)
{
    QImage image(6, 4, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb(i, 255 - i, 7));
    image.setColorTable(table);
    image.fill(0);
    image.setPixel(5, 3, static_cast<uint>(colours - 1));
    return image;
}

QImage TruePicture()
{
    // Seven pixels of 24 bits take 21 bytes, which a bitmap file pads to 24, so a wrong row length
    // would shift the last pixel.
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(6, 2, qRgb(200, 100, 50));
    return image;
}

// Two rows of 2 pixels at 32 bits, stored bottom-up as blue, green, red, alpha.
QByteArray ThirtyTwoBitRows()
{
    // The top row comes second: its first pixel, 32 64 c8, is blue 50, green 100, red 200.
    return QByteArray::fromHex("0a141eff0a141eff"
                               "3264c8ff0a141eff");
}

// 5-5-5 pixels: the bottom row pure red (0x7C00), the top row pure blue (0x001F).
QByteArray SixteenBitRows()
{
    // Each pixel is a little-endian word, so the bytes 00 7c read as 0x7C00.
    return QByteArray::fromHex("007c007c"
                               "1f001f00");
}

// Run-length rows, bottom-up: 4 pixels of colour 1, end of line; 4 of colour 2, end of picture.
QByteArray Rle8Rows()
{
    return QByteArray::fromHex("0401" "0000" "0402" "0001");
}

// Run-length rows of 4-bit pixels: runs alternate the two nibbles of their byte.
QByteArray Rle4Rows()
{
    return QByteArray::fromHex("0412" "0000" "0433" "0001");
}

}

TEST(TBitmapLoading, bitmapFilesKeepTheirOwnColourDepth)
{
    // The run-length rows index this palette. Both probes expect entry 2, blue: the 8-bit one in
    // the top row, the 4-bit one at the second pixel of the bottom row, where the byte 0x12
    // alternates entries 1 and 2.
    QList<QRgb> const threeColours { qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0) };
    struct Case {
        char const* Name;
        QByteArray File;
        int Width, Height;
        TPixelFormat Format;
        QPoint Probe;
        QRgb Colour;
    };
    std::vector<Case> const cases {
        { "1-bit", QtBitmapFile(MonoPicture()), 9, 5, TPixelFormat::pf1bit, { 8, 4 }, qRgb(255, 255, 255) },
        { "4-bit", QtBitmapFile(IndexedPicture(16)), 6, 4, TPixelFormat::pf4bit, { 5, 3 }, qRgb(15, 240, 7) },
        { "8-bit", QtBitmapFile(IndexedPicture(256)), 6, 4, TPixelFormat::pf8bit, { 5, 3 }, qRgb(255, 0, 7) },
        { "16-bit", BitmapFile(2, 2, 16, 0, {}, SixteenBitRows()), 2, 2, TPixelFormat::pf16bit, { 0, 0 }, qRgb(0, 0, 255) },
        { "24-bit", QtBitmapFile(TruePicture()), 7, 3, TPixelFormat::pf24bit, { 6, 2 }, qRgb(200, 100, 50) },
        { "32-bit", BitmapFile(2, 2, 32, 0, {}, ThirtyTwoBitRows()), 2, 2, TPixelFormat::pf32bit, { 0, 0 }, qRgb(200, 100, 50) },
        { "8-bit RLE", BitmapFile(4, 2, 8, 1, threeColours, Rle8Rows()), 4, 2, TPixelFormat::pf8bit, { 3, 0 }, qRgb(0, 0, 255) },
        { "4-bit RLE", BitmapFile(4, 2, 4, 2, threeColours, Rle4Rows()), 4, 2, TPixelFormat::pf4bit, { 1, 1 }, qRgb(0, 0, 255) },
    };
    PictureDir dir;
    for (Case const& c : cases) {
        TBitmap bitmap;
        bitmap.LoadFromFile(dir.Write("picture.bmp", c.File));
        EXPECT_EQ(bitmap.Width(), c.Width) << c.Name;
        EXPECT_EQ(bitmap.Height(), c.Height) << c.Name;
        EXPECT_EQ(bitmap.PixelFormat(), c.Format) << c.Name;
        EXPECT_EQ(bitmap.Image().pixel(c.Probe), c.Colour) << c.Name;
    }
}

TEST(TBitmapCopyRect, takesExactlyTheRectangleFromEverySourceFormat)
{
    QImage const picture = CoordinatePicture(40, 30);
    TRect const from = Bounds(3, 5, 17, 11); // an odd left edge falls inside a byte of 1-bit rows
    for (QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
             QImage::Format_RGB16, QImage::Format_Indexed8, QImage::Format_Mono }) {
        // Conversion to the smaller formats loses colours, so the expected pixels are read from
        // the converted picture and not from the original.
        QImage const pixels = picture.convertToFormat(format);
        TBitmap const source(pixels);
        TBitmap target;
        target.SetSize(20, 12);

        target.CopyRect(Bounds(1, 1, 17, 11), source, from);

        ASSERT_EQ(target.Image().format(), QImage::Format_RGB32);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The target area spans x 1 to 17 and y 1 to 11; target pixel (1, 1) comes from
                // source pixel (3, 5). The border around it must stay black, as SetSize left it.
                bool const copied = x >= 1 && x < 18 && y >= 1 && y < 12;
                QRgb const expected = copied ? pixels.pixel(x - 1 + from.Left, y - 1 + from.Top) | 0xFF000000 : qRgb(0, 0, 0);
                ASSERT_EQ(target.Image().pixel(x, y), expected) << "format " << format << " at " << x << "," << y;
            }
        }
    }
}

TEST(TBitmapCopyRect, copiesOnlyThePartOfTheRectangleInsideTheSource)
{
    TBitmap const source(CoordinatePicture(10, 10));
    TBitmap target;
    target.SetSize(8, 8);

    // The source rectangle spans x -2 to 5 and y 6 to 13, of which the 10 x 10 source holds x 0 to
    // 5 and y 6 to 9.
    target.CopyRect(Bounds(0, 0, 8, 8), source, Bounds(-2, 6, 8, 8));

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The part that exists keeps its offset in the target: source (0, 6) lands on (2, 0),
            // not on (0, 0). The rest stays black.
            bool const inside = x >= 2 && y < 4;
            QRgb const expected = inside ? CoordinateColour(x - 2, y + 6) : qRgb(0, 0, 0);
            ASSERT_EQ(target.Image().pixel(x, y), expected) << x << "," << y;
        }
    }
}
