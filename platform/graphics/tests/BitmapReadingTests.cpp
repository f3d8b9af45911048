// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"

#include "platform/graphics/Exception.h"
#include "platform/testing/PictureFiles.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Masks = std::array<quint32, 4>; // red, green, blue, alpha
using Channels = std::array<quint32, 4>;

// A pixel of the given channel values, each placed in its mask.
quint32 Compose(Masks const& masks, Channels const& values)
{
    quint32 pixel = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (masks[i] != 0)
            pixel |= (values[i] << std::countr_zero(masks[i])) & masks[i];
    }
    return pixel;
}

Channels Largest(Masks const& masks)
{
    Channels largest {};
    for (std::size_t i = 0; i < 4; ++i)
        largest[i] = masks[i] == 0 ? 0 : masks[i] >> std::countr_zero(masks[i]);
    return largest;
}

// Rows of 3 pixels at bitCount bits, each padded to 4 bytes, stored bottom-up.
QByteArray Rows(int bitCount, std::vector<std::vector<quint32>> const& topDownRows)
{
    QByteArray bytes;
    for (auto row = topDownRows.rbegin(); row != topDownRows.rend(); ++row) {
        for (quint32 pixel : *row) {
            char data[4];
            qToLittleEndian(pixel, data);
            bytes.append(data, bitCount / 8);
        }
        while (bytes.size() % 4 != 0)
            bytes.append('\0');
    }
    return bytes;
}

TBitmap Loaded(QByteArray const& file)
{
    PictureDir dir;
    TBitmap bitmap;
    bitmap.LoadFromFile(dir.Write("picture.bmp", file));
    return bitmap;
}

struct BitFieldCase {
    char const* Name;
    int BitCount;
    int HeaderSize;
    int Compression;
    Masks ChannelMasks;
    Channels Grey;     // a middle value of each channel
    QRgb ExpectedGrey; // as red, green, blue and alpha
};

// The bit-field kinds of bitmap: masks after a 40-byte header (compression 3,
// or 6 with alpha), inside a 108- or 124-byte header, and none at all.
std::vector<BitFieldCase> const BitFieldCases {
    { "5-6-5", 16, 40, 3, { 0xF800, 0x07E0, 0x001F, 0 }, { 16, 32, 16, 0 }, qRgb(132, 130, 132) },
    { "5-5-5 without masks", 16, 40, 0, { 0x7C00, 0x03E0, 0x001F, 0 }, { 16, 16, 16, 0 }, qRgb(132, 132, 132) },
    { "5-5-5-1, alpha after the header", 16, 40, 6, { 0x7C00, 0x03E0, 0x001F, 0x8000 }, { 16, 8, 1, 0 }, qRgba(132, 66, 8, 0) },
    { "10-10-10-2 in a 124-byte header", 32, 124, 3, { 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000 }, { 512, 512, 512, 2 }, qRgba(128, 128, 128, 170) },
    { "4-4-4-4 in a 108-byte header", 16, 108, 3, { 0x0F00, 0x00F0, 0x000F, 0xF000 }, { 8, 8, 8, 8 }, qRgba(136, 136, 136, 136) },
    { "1-1-1-1 and an unused bit", 16, 40, 6, { 0x10, 0x08, 0x04, 0x02 }, { 0, 1, 0, 1 }, qRgba(0, 255, 0, 255) },
    { "2-3-1", 16, 40, 3, { 0x30, 0x0E, 0x01, 0 }, { 2, 4, 1, 0 }, qRgb(170, 146, 255) },
    { "8-12-8-4", 32, 40, 6, { 0xFF000000, 0x00FFF000, 0x00000FF0, 0x0000000F }, { 128, 2048, 128, 8 }, qRgba(128, 128, 128, 136) },
    { "8-8-8 with the alpha of a 124-byte header", 32, 124, 0, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, { 128, 128, 128, 64 }, qRgba(128, 128, 128, 64) },
    { "8-8-8 without masks", 32, 40, 0, { 0xFF0000, 0xFF00, 0xFF, 0 }, { 128, 127, 1, 0 }, qRgb(128, 127, 1) },
};

}

TEST(BitmapReading, bitFieldChannelsWidenToTheirFullRange)
{
    for (BitFieldCase const& c : BitFieldCases) {
        Masks const& m = c.ChannelMasks;
        Channels const top = Largest(m);
        quint32 const opaque = top[3];
        QByteArray const rows = Rows(c.BitCount, {
            { Compose(m, { top[0], top[1], top[2], opaque }), Compose(m, { 0, 0, 0, opaque }), Compose(m, c.Grey) },
            { Compose(m, { top[0], 0, 0, opaque }), Compose(m, { 0, top[1], 0, opaque }), Compose(m, { 0, 0, top[2], opaque }) },
        });
        TBitmap const bitmap = Loaded(BitFieldBitmapFile(3, 2, c.BitCount, c.HeaderSize, c.Compression, m, rows));

        bool const hasAlpha = m[3] != 0;
        EXPECT_EQ(bitmap.Image().format(), hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32) << c.Name;
        EXPECT_EQ(bitmap.PixelFormat(), c.BitCount == 16 ? TPixelFormat::pf16bit : TPixelFormat::pf32bit) << c.Name;
        std::vector<QRgb> const expected { qRgb(255, 255, 255), qRgb(0, 0, 0), c.ExpectedGrey, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bitmap.Image().pixel(i % 3, i / 3), expected[static_cast<std::size_t>(i)]) << c.Name << ", pixel " << i;
    }
}

TEST(BitmapReading, anAlphaMaskOverAlphaValuesAllZeroReadsOpaque)
{
    Masks const masks { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 };
    QByteArray const rows = Rows(32, { { Compose(masks, { 10, 20, 30, 0 }), Compose(masks, { 40, 50, 60, 0 }), 0 } });
    TBitmap const bitmap = Loaded(BitFieldBitmapFile(3, 1, 32, 124, 3, masks, rows));

    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(40, 50, 60));
}

TEST(BitmapReading, oldBitmapsReadTheirPaletteAsTheFileGivesIt)
{
    struct Case {
        char const* Name;
        int BitCount;
        int Colours; // palette entries in the file
        QByteArray Row; // one row of 4 pixels: the first, the second, the last of the palette, one beyond it
        TPixelFormat Format;
    };
    std::vector<Case> const cases {
        { "8 bits, 252 colours", 8, 252, QByteArray::fromHex("0001fbfc"), TPixelFormat::pf8bit },
        { "4 bits, 12 colours", 4, 12, QByteArray::fromHex("01bc0000"), TPixelFormat::pf4bit },
        { "1 bit, 1 colour", 1, 1, QByteArray::fromHex("40000000"), TPixelFormat::pf1bit },
    };
    for (Case const& c : cases) {
        QList<QRgb> palette;
        for (int i = 0; i < c.Colours; ++i)
            palette.append(qRgb(i, 255 - i, 7));
        // Two rows, so a palette read as too long would move the rows.
        TBitmap const bitmap = Loaded(OldBitmapFile(4, 2, c.BitCount, palette, c.Row + c.Row));

        EXPECT_EQ(bitmap.PixelFormat(), c.Format) << c.Name;
        QRgb const second = c.Colours > 1 ? qRgb(1, 254, 7) : qRgb(0, 0, 0);
        std::vector<QRgb> const expected { qRgb(0, 255, 7), second, palette.last(), qRgb(0, 0, 0) };
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < (c.BitCount == 1 ? 2 : 4); ++x)
                EXPECT_EQ(bitmap.Image().pixel(x, y), expected[static_cast<std::size_t>(x)]) << c.Name << " at " << x << "," << y;
        }
    }
}

namespace {

// Counts the bytes the reader takes from it.
class CountingBuffer : public QBuffer {
public:
    explicit CountingBuffer(QByteArray const& data)
    {
        setData(data);
        open(QIODevice::ReadOnly);
    }

    qint64 BytesRead() const { return m_read; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 const got = QBuffer::readData(data, maxSize);
        m_read += std::max<qint64>(got, 0);
        return got;
    }

private:
    qint64 m_read = 0;
};

}

TEST(BitmapReading, whatIsNoBitmapFailsOnItsFirstBytes)
{
    constexpr qsizetype Size = 16 << 20;
    auto const filled = [](QByteArray start) {
        start.resize(Size, '\0');
        return start;
    };
    struct Case {
        char const* Name;
        QByteArray Data;
    };
    std::vector<Case> const cases {
        { "zeros", filled({}) },
        { "a GIF", filled("GIF89a\x10\0\x10\0") },
        { "no header size", filled("BM") },
        { "a header of an unknown size", filled(BitFieldBitmapFile(1, 1, 32, 56, 0, {}, {})) },
        { "no width", filled(BitFieldBitmapFile(0, 1, 32, 40, 0, {}, {})) },
    };
    for (Case const& c : cases) {
        CountingBuffer device(c.Data);
        TBitmap bitmap;
        try {
            bitmap.LoadFromStream(device);
            ADD_FAILURE() << c.Name << " loaded";
        } catch (EInvalidGraphic const& error) {
            EXPECT_STREQ(error.what(), "Bitmap image is not valid") << c.Name;
        }
        // The device reads ahead in blocks of its own; the point is that the
        // bulk of the data is never read.
        EXPECT_LT(device.BytesRead(), 1 << 20) << c.Name;
    }
}

namespace {

// Colour-table entry 0, which the gaps of a run-length picture take, and four more.
QList<QRgb> const RunColours { qRgb(9, 99, 199), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0) };

// Fills a spread of heap blocks with `pattern` and frees them, so that what the
// allocator hands out next holds the pattern rather than zeros.
void DirtyHeap(char pattern)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t size = 16; size <= 64 * 1024; size += size / 4 + 16) {
        for (int i = 0; i < 8; ++i) {
            blocks.emplace_back(new char[size]);
            std::memset(blocks.back().get(), pattern, size);
            // Keeps the compiler from dropping stores to memory that is freed unread.
            __asm__ __volatile__("" : : "r"(blocks.back().get()) : "memory");
        }
    }
}

// The picture's colour-table indexes, rows top-down, one digit a pixel.
std::vector<std::string> Indexes(QImage const& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += static_cast<char>('0' + RunColours.indexOf(image.pixel(x, y)));
        rows.push_back(row);
    }
    return rows;
}

struct RunLengthCase {
    char const* Name;
    int Height; // negative: stored top-down
    int BitCount;
    QByteArray Stream;
    std::vector<std::string> Expected; // rows top-down, one index a pixel
};

// Six pixels a row. The stream, bottom row first: three of index 1 and an end
// of line; 2, 3, 4 stored as they are (an odd count, so a padding byte
// follows) and a delta one right and one up; two of index 1 and an end of
// line; one of index 2 and the end of the picture.
std::vector<RunLengthCase> const RunLengthCases {
    { "8 bits", 4, 8, QByteArray::fromHex("0301" "0000" "0003020304" "00" "00020101" "0201" "0000" "0102" "0001"),
        { "200000", "000011", "234000", "111000" } },
    { "4 bits", 4, 4, QByteArray::fromHex("0311" "0000" "00032340" "00020101" "0211" "0000" "0120" "0001"),
        { "200000", "000011", "234000", "111000" } },
    { "8 bits, top-down", -4, 8, QByteArray::fromHex("0301" "0000" "0003020304" "00" "00020101" "0201" "0000" "0102" "0001"),
        { "111000", "234000", "000011", "200000" } },
};

}

TEST(BitmapReading, runLengthGapsTakeEntryZeroWhateverTheHeapHeld)
{
    for (RunLengthCase const& c : RunLengthCases) {
        int const compression = c.BitCount == 8 ? 1 : 2;
        QByteArray const file = BitmapFile(6, c.Height, c.BitCount, compression, RunColours, c.Stream);

        DirtyHeap('\x5A');
        TBitmap const first = Loaded(file);
        DirtyHeap('\xA5');
        TBitmap const second = Loaded(file);

        EXPECT_EQ(Indexes(first.Image()), c.Expected) << c.Name;
        EXPECT_TRUE(second.Image() == first.Image()) << c.Name << ": the two loads differ";
        EXPECT_EQ(first.PixelFormat(), c.BitCount == 8 ? TPixelFormat::pf8bit : TPixelFormat::pf4bit) << c.Name;
    }
}

TEST(BitmapReading, aRunLengthStreamMustReachItsLastRow)
{
    struct Case {
        char const* Name;
        int Width, Height, BitCount;
        QByteArray Stream;
        bool Loads;
    };
    std::vector<Case> const cases {
        { "8 bits, cut after its first row", 6, 4, 8, QByteArray::fromHex("0301" "0000"), false },
        { "8 bits, cut inside a run", 6, 2, 8, QByteArray::fromHex("0301" "03"), false },
        { "8 bits, cut inside a delta", 6, 2, 8, QByteArray::fromHex("0002" "01"), false },
        { "4 bits, cut inside pixels stored as they are", 6, 2, 4, QByteArray::fromHex("0004" "23"), false },
        { "8 bits, 16384 x 16384 from one run", 16384, 16384, 8, QByteArray::fromHex("0401" "0000"), false },
        { "8 bits, stopping in its last row", 6, 2, 8, QByteArray::fromHex("0301" "0000" "0102"), true },
        { "4 bits, ending its last row without the end marker", 6, 2, 4, QByteArray::fromHex("0311" "0000" "0122" "0000"), true },
        { "8 bits, a delta past the last row", 6, 3, 8, QByteArray::fromHex("0301" "0002" "0009"), true },
    };
    for (Case const& c : cases) {
        QByteArray const file = BitmapFile(c.Width, c.Height, c.BitCount, c.BitCount == 8 ? 1 : 2, RunColours, c.Stream);
        try {
            TBitmap const bitmap = Loaded(file);
            EXPECT_TRUE(c.Loads) << c.Name << " loaded";
        } catch (EInvalidGraphic const& error) {
            EXPECT_FALSE(c.Loads) << c.Name << " was refused";
            EXPECT_STREQ(error.what(), "Bitmap image is not valid") << c.Name;
        }
    }
}

// Qt's reader takes as many colours as an 8-bit file's depth allows when its
// header gives no count, and starts the rows after them, whatever the file
// says: a file of 16 colours and all its rows then ends before Qt's last rows.
TEST(BitmapReading, rowsQtWouldReadPastTheEndOfTheFileAreRefused)
{
    QList<QRgb> sixteenColours;
    for (int i = 0; i < 16; ++i)
        sixteenColours.append(qRgb(i * 16, 0, 0));
    QByteArray file = BitmapFile(64, 64, 8, 0, sixteenColours, QByteArray(64 * 64, '\x03'));
    file.replace(46, 4, QByteArray(4, '\0')); // colours used: all

    try {
        Loaded(file);
        ADD_FAILURE() << "loaded";
    } catch (EInvalidGraphic const& error) {
        EXPECT_STREQ(error.what(), "Bitmap image is not valid");
    }
}
