// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/RunLengthBitmapReading.h"

#include <algorithm>
#include <optional>

namespace {

// The second byte after a zero count: the escapes; any larger value starts
// that many pixels stored as they are.
constexpr uchar EndOfLine = 0, EndOfBitmap = 1, Delta = 2;

// A colour table holds at most this many entries, as Qt's reader allows.
constexpr int64_t MostColours = 256;

// Follows the run-length commands into a picture cleared to entry 0. The
// stream's rows go up the picture (down when it is stored top-down), and a
// pixel beyond a row's end goes nowhere.
class RunLengthDecoder {
public:
    RunLengthDecoder(QByteArray const& stream, int bitCount, bool topDown, QImage& image)
        : m_stream(reinterpret_cast<uchar const*>(stream.constData()))
        , m_size(static_cast<std::size_t>(stream.size()))
        , m_bitCount(bitCount)
        , m_topDown(topDown)
        , m_image(image)
        , m_width(image.width())
        , m_height(image.height())
    {
        StartRow();
    }

    // Whether the stream holds the whole picture: it ends with its marker,
    // fills its last row, or reaches the last row before it stops.
    bool Decode()
    {
        while (m_y < m_height) {
            if (!Has(2))
                return IsInLastRow();
            uchar const count = m_stream[m_at], value = m_stream[m_at + 1];
            m_at += 2;
            if (count > 0) {
                PutRun(count, value);
                continue;
            }
            switch (value) {
            case EndOfLine:
                m_x = 0;
                NextRows(1);
                break;
            case EndOfBitmap:
                return true;
            case Delta:
                if (!Has(2))
                    return IsInLastRow();
                m_x = std::min(m_x + m_stream[m_at], m_width);
                NextRows(m_stream[m_at + 1]);
                m_at += 2;
                break;
            default:
                if (!PutStored(value))
                    return IsInLastRow();
            }
        }
        return true;
    }

private:
    bool Has(std::size_t bytes) const { return m_size - m_at >= bytes; }
    bool IsInLastRow() const { return m_y >= m_height - 1; }

    void StartRow()
    {
        if (m_y < m_height)
            m_row = m_image.scanLine(m_topDown ? m_y : m_height - 1 - m_y);
    }

    void NextRows(int rows)
    {
        if (rows == 0)
            return;
        m_y += rows;
        StartRow();
    }

    void Put(uchar index)
    {
        if (m_x < m_width)
            m_row[m_x++] = index;
    }

    // The index at `i` of a run, which alternates the two halves of a 4-bit byte.
    uchar Nibble(uchar byte, int i) const { return i % 2 == 0 ? byte >> 4 : byte & 0x0F; }

    void PutRun(int count, uchar value)
    {
        for (int i = 0; i < count; ++i)
            Put(m_bitCount == 8 ? value : Nibble(value, i));
    }

    // `count` pixels stored as they are, their bytes padded to an even number.
    bool PutStored(int count)
    {
        std::size_t const bytes = m_bitCount == 8 ? std::size_t(count) : std::size_t(count + 1) / 2;
        if (!Has(bytes))
            return false;
        uchar const* from = m_stream + m_at;
        for (int i = 0; i < count; ++i)
            Put(m_bitCount == 8 ? from[i] : Nibble(from[i / 2], i));
        // The padding byte of the very last command may be missing.
        m_at = std::min(m_at + bytes + bytes % 2, m_size);
        return true;
    }

    uchar const* m_stream;
    std::size_t m_size;
    std::size_t m_at = 0;
    int m_bitCount;
    bool m_topDown;
    QImage& m_image;
    int m_width;
    int m_height;
    uchar* m_row = nullptr;
    int m_x = 0;
    int m_y = 0; // rows in the stream's order
};

// The file's colour table, blue, green, red and a spare byte an entry, then
// black up to every index the depth allows.
std::optional<QList<QRgb>> ReadColourTable(QIODevice& file, BitmapHeader const& header)
{
    int const colours = 1 << header.BitCount;
    auto const given = static_cast<int>(std::min<int64_t>(header.PaletteEntries, colours));
    QByteArray const entries = file.seek(header.PaletteAt()) ? file.read(4 * given) : QByteArray();
    if (entries.size() != 4 * given)
        return std::nullopt;
    QList<QRgb> table(colours, qRgb(0, 0, 0));
    for (int i = 0; i < given; ++i) {
        auto const* entry = reinterpret_cast<uchar const*>(entries.constData()) + 4 * i;
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return table;
}

}

bool IsRunLengthBitmap(BitmapHeader const& header)
{
    return (header.Compression == BitmapHeader::Rle8 && header.BitCount == 8)
        || (header.Compression == BitmapHeader::Rle4 && header.BitCount == 4);
}

QImage ReadRunLengthBitmap(QIODevice& file, BitmapHeader const& header)
{
    if (header.PaletteEntries > MostColours)
        return {};
    std::optional<QList<QRgb>> const table = ReadColourTable(file, header);
    if (!table || !file.seek(header.PixelsAt))
        return {};
    QByteArray const stream = file.readAll();

    QImage image(static_cast<int>(header.Width), static_cast<int>(header.Height), QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.fill(0);
    image.setColorTable(*table);
    RunLengthDecoder decoder(stream, header.BitCount, header.TopDown, image);
    return decoder.Decode() ? image : QImage();
}
