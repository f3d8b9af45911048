// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/PlainBitmapReading.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <functional>
#include <vector>

namespace {

// One channel of a bit-field pixel, widened to 8 bits by rounding, so the
// channel's maximum becomes 255 whatever its width (shifting alone would
// leave 5-bit white at 248). A mask may be any 32-bit value; the channel is
// looked up in a table of at most 2^16 entries, wider channels dropping
// their lowest bits first.
class ChannelScale {
public:
    explicit ChannelScale(uint32_t mask)
        : m_mask(mask)
        , m_shift(mask == 0 ? 0 : std::countr_zero(mask))
    {
        uint32_t const top = mask >> m_shift;
        m_drop = std::max(0, static_cast<int>(std::bit_width(top)) - 16);
        uint32_t const largest = top >> m_drop;
        m_table.resize(size_t { largest } + 1);
        for (uint32_t value = 0; value <= largest && largest > 0; ++value)
            m_table[value] = static_cast<uchar>((uint64_t { value } * 255 + largest / 2) / largest);
    }

    bool IsPresent() const { return m_mask != 0; }
    uint32_t operator()(uint32_t pixel) const { return m_table[((pixel & m_mask) >> m_shift) >> m_drop]; }

private:
    uint32_t m_mask;
    int m_shift;
    int m_drop = 0;
    std::vector<uchar> m_table;
};

constexpr uint32_t FiveBitRed = 0x7C00, FiveBitGreen = 0x03E0, FiveBitBlue = 0x001F;
constexpr uint32_t EightBitRed = 0xFF0000, EightBitGreen = 0xFF00, EightBitBlue = 0xFF;

// Red, green, blue and alpha masks of a bit-field file. Plain 16-bit pixels
// are 5-5-5, plain 32-bit ones 8-8-8; the alpha mask of a 108- or 124-byte
// header counts for plain 32-bit pixels too.
std::array<uint32_t, 4> PixelMasks(BitmapHeader const& header)
{
    if (header.Compression != BitmapHeader::Plain)
        return header.Masks;
    if (header.BitCount == 16)
        return { FiveBitRed, FiveBitGreen, FiveBitBlue, 0 };
    return { EightBitRed, EightBitGreen, EightBitBlue, header.Masks[3] };
}

// Reads the rows from header.PixelsAt on and hands each, as the file stores
// it, to `convert` with the image row it belongs to.
bool ReadRows(QIODevice& file, BitmapHeader const& header, std::function<void(uchar const*, int)> const& convert)
{
    if (!file.seek(header.PixelsAt))
        return false;
    std::vector<uchar> row(static_cast<size_t>(header.RowBytes()));
    auto const rowBytes = static_cast<qint64>(row.size());
    auto const height = static_cast<int>(header.Height);
    for (int i = 0; i < height; ++i) {
        if (file.read(reinterpret_cast<char*>(row.data()), rowBytes) != rowBytes)
            return false;
        convert(row.data(), header.TopDown ? i : height - 1 - i);
    }
    return true;
}

QImage ReadBitFieldPixels(QIODevice& file, BitmapHeader const& header)
{
    std::array<uint32_t, 4> const masks = PixelMasks(header);
    ChannelScale const red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    QImage image(static_cast<int>(header.Width), static_cast<int>(header.Height),
        alpha.IsPresent() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    int const width = image.width();
    bool const wide = header.BitCount == 32;
    bool anyAlpha = false;
    bool const read = ReadRows(file, header, [&](uchar const* from, int y) {
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            uint32_t const pixel = wide ? qFromLittleEndian<quint32>(from + 4 * x) : qFromLittleEndian<quint16>(from + 2 * x);
            uint32_t const a = alpha.IsPresent() ? alpha(pixel) : 255;
            anyAlpha |= a != 0;
            to[x] = qRgba(static_cast<int>(red(pixel)), static_cast<int>(green(pixel)), static_cast<int>(blue(pixel)), static_cast<int>(a));
        }
    });
    if (!read)
        return {};
    // Some writers declare an alpha mask and leave every alpha value zero; a
    // wholly transparent picture is no picture, so such a file is opaque.
    if (alpha.IsPresent() && !anyAlpha) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] |= 0xFF000000;
        }
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

// An OS/2 1.x file has no count of its palette entries: the palette of 3-byte
// entries fills the space between the header and the rows.
QImage ReadOldPalettePixels(QIODevice& file, BitmapHeader const& header)
{
    constexpr int64_t PaletteAt = 14 + BitmapHeader::OldHeaderSize;
    int const colours = 1 << header.BitCount;
    int const given = static_cast<int>(std::min<int64_t>(colours, (header.PixelsAt - PaletteAt) / 3));
    QByteArray palette(3 * given, Qt::Uninitialized);
    if (!file.seek(PaletteAt) || file.read(palette.data(), palette.size()) != palette.size())
        return {};
    QList<QRgb> table(colours, qRgb(0, 0, 0));
    for (int i = 0; i < given; ++i) {
        auto const* entry = reinterpret_cast<uchar const*>(palette.constData()) + 3 * i; // blue, green, red
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }

    QImage image(static_cast<int>(header.Width), static_cast<int>(header.Height),
        header.BitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(table);
    int const width = image.width();
    bool const read = ReadRows(file, header, [&](uchar const* from, int y) {
        uchar* to = image.scanLine(y);
        if (header.BitCount == 4) {
            for (int x = 0; x < width; ++x)
                to[x] = x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 0x0F;
        } else {
            std::copy_n(from, header.BitCount == 1 ? (width + 7) / 8 : width, to);
        }
    });
    return read ? image : QImage();
}

bool IsOldPaletteBitmap(BitmapHeader const& header)
{
    return header.HeaderSize == BitmapHeader::OldHeaderSize && (header.BitCount == 1 || header.BitCount == 4 || header.BitCount == 8);
}

}

bool IsReadAsPlainBitmap(BitmapHeader const& header)
{
    if (IsOldPaletteBitmap(header))
        return true;
    if (header.BitCount != 16 && header.BitCount != 32)
        return false;
    // Compression 3 means Huffman coding after an OS/2 2.x header of 64 bytes.
    bool const windowsHeader = header.HeaderSize == BitmapHeader::InfoHeaderSize || header.HeaderSize >= 108;
    return header.Compression == BitmapHeader::Plain
        || (windowsHeader && (header.Compression == BitmapHeader::BitFields || header.Compression == BitmapHeader::AlphaBitFields));
}

QImage ReadPlainBitmap(QIODevice& file, BitmapHeader const& header)
{
    return IsOldPaletteBitmap(header) ? ReadOldPalettePixels(file, header) : ReadBitFieldPixels(file, header);
}
