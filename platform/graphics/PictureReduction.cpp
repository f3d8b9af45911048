// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/PictureReduction.h"

#include "platform/graphics/OverFace.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Columns are summed a stripe at a time, so the sums stay in the processor's
// cache and a picture of any width needs the same small buffer. A stripe is
// wide enough for the rows of most photos to be read whole, which the
// processor fetches from memory fastest.
constexpr int StripeColumns = 8192;

// Column sums are 16 bits wide, so that twice as many fit in a vector as at
// 32 bits; one holds this many rows of an 8-bit channel without overflowing,
// and a taller run of rows is handed on in parts.
using ColumnSum = uint16_t;
constexpr int64_t MaxRowsPerColumnSum = 65535 / 255;

// Where a column's sums of red, green and blue are among its sums. Pictures
// of 8-bit channels are summed byte by byte as they lie in memory, alpha or
// padding included, which the compiler turns into wide additions.
struct SumLayout {
    int PerColumn;
    int Red;
    int Green;
    int Blue;
};

constexpr SumLayout RgbSums { 3, 0, 1, 2 };
// A 32-bit pixel 0xAARRGGBB as its bytes lie in memory.
constexpr SumLayout Rgb32Sums = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? SumLayout { 4, 2, 1, 0 } : SumLayout { 4, 1, 2, 3 };

// Adds `count` bytes to as many sums.
void AddBytes(uchar const* __restrict bytes, int count, ColumnSum* __restrict sums)
{
    // Blocks of a fixed length are what the compiler widens at every level of
    // optimisation.
    constexpr int Block = 16;
    int i = 0;
    for (; i + Block <= count; i += Block) {
        for (int k = 0; k < Block; ++k)
            sums[i + k] += bytes[i + k];
    }
    for (; i < count; ++i)
        sums[i] += bytes[i];
}

// Adds the channels of a stripe of one row of the picture, read in the
// picture's own pixel format, to the column sums. Formats the game's pictures
// seldom come in are converted a stripe of a row at a time.
class RowReader {
public:
    RowReader(QImage const& picture, TColor face)
        : m_picture(picture)
        , m_face(face)
    {
        if (picture.format() != QImage::Format_Indexed8)
            return;
        QList<QRgb> const table = OpaqueColorTable(picture.colorTable(), static_cast<int>(m_palette.size()), face);
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            QRgb const colour = table[static_cast<qsizetype>(i)];
            m_palette[i] = { static_cast<ColumnSum>(qRed(colour)), static_cast<ColumnSum>(qGreen(colour)),
                static_cast<ColumnSum>(qBlue(colour)) };
        }
    }

    SumLayout Layout() const { return m_picture.format() == QImage::Format_RGB32 ? Rgb32Sums : RgbSums; }

    // Adds pixels [first, first + count) of row y to the sums, in Layout().
    void Add(int y, int first, int count, ColumnSum* sums) const
    {
        uchar const* const row = m_picture.constScanLine(y);
        switch (m_picture.format()) {
        case QImage::Format_RGB888:
        case QImage::Format_RGB32:
            AddBytes(row + qsizetype { first } * Layout().PerColumn, count * Layout().PerColumn, sums);
            return;
        case QImage::Format_ARGB32:
            AddOverFace(reinterpret_cast<QRgb const*>(row) + first, count, sums);
            return;
        case QImage::Format_Indexed8:
            AddIndexes(row + first, count, sums);
            return;
        default:
            AddConverted(row, first, count, sums);
            return;
        }
    }

private:
    void AddOverFace(QRgb const* pixels, int count, ColumnSum* sums) const
    {
        for (int i = 0; i < count; ++i) {
            QRgb const pixel = OverFace(pixels[i], m_face);
            sums[i * 3] += static_cast<ColumnSum>(qRed(pixel));
            sums[i * 3 + 1] += static_cast<ColumnSum>(qGreen(pixel));
            sums[i * 3 + 2] += static_cast<ColumnSum>(qBlue(pixel));
        }
    }

    void AddIndexes(uchar const* indexes, int count, ColumnSum* sums) const
    {
        for (int i = 0; i < count; ++i) {
            std::array<ColumnSum, 3> const& colour = m_palette[indexes[i]];
            sums[i * 3] += colour[0];
            sums[i * 3 + 1] += colour[1];
            sums[i * 3 + 2] += colour[2];
        }
    }

    // A view of the stripe, made opaque as the tiles are; below 8 bits per
    // pixel the stripe starts on a byte, since stripes start at multiples of
    // StripeColumns.
    void AddConverted(uchar const* row, int first, int count, ColumnSum* sums) const
    {
        QImage view(row + qsizetype { first } * m_picture.depth() / 8, count, 1, m_picture.bytesPerLine(), m_picture.format());
        view.setColorTable(m_picture.colorTable());
        QImage const opaque = OpaqueOverFace(view, m_face);
        AddOverFace(reinterpret_cast<QRgb const*>(opaque.constScanLine(0)), count, sums);
    }

    QImage const& m_picture;
    TColor m_face;
    std::array<std::array<ColumnSum, 3>, 256> m_palette {};
};

// One row of the result as it is summed. Source and result pixels are measured
// in common units: along a side of s source and t result pixels, a source pixel
// spans t units and a result pixel s, so every weight is a whole number.
class ResultRow {
public:
    ResultRow(int64_t sourceWidth, int64_t width, SumLayout layout)
        : m_sourceWidth(sourceWidth)
        , m_width(width)
        , m_layout(layout)
        , m_sums(static_cast<std::size_t>(width * 3))
    {
    }

    // Adds column sums of source columns [first, first + count), each weighted
    // by `rowWeight` and by the part of each result pixel the column covers.
    void Add(ColumnSum const* columnSums, int64_t first, int count, uint64_t rowWeight)
    {
        int64_t x = first * m_width / m_sourceWidth;
        int64_t boundary = (x + 1) * m_sourceWidth; // the right edge of result pixel x
        for (int i = 0; i < count; ++i) {
            int64_t const left = (first + i) * m_width;
            int64_t const right = left + m_width;
            ColumnSum const* const column = columnSums + i * m_layout.PerColumn;
            int64_t const inside = std::min(right, boundary) - left;
            AddColumn(x, column, rowWeight * static_cast<uint64_t>(inside));
            if (right >= boundary) {
                ++x;
                boundary += m_sourceWidth;
                if (right > boundary - m_sourceWidth)
                    AddColumn(x, column, rowWeight * static_cast<uint64_t>(right - (boundary - m_sourceWidth)));
            }
        }
    }

    // Writes the means, `total` being the sum of all weights of one pixel, and
    // starts the next row.
    void Write(QRgb* line, uint64_t total)
    {
        for (int64_t x = 0; x < m_width; ++x) {
            uint64_t const* const pixel = &m_sums[static_cast<std::size_t>(x * 3)];
            line[x] = qRgb(static_cast<int>((pixel[0] + total / 2) / total), static_cast<int>((pixel[1] + total / 2) / total),
                static_cast<int>((pixel[2] + total / 2) / total));
        }
        std::ranges::fill(m_sums, 0);
    }

private:
    void AddColumn(int64_t x, ColumnSum const* column, uint64_t weight)
    {
        uint64_t* const pixel = &m_sums[static_cast<std::size_t>(x * 3)];
        pixel[0] += weight * column[m_layout.Red];
        pixel[1] += weight * column[m_layout.Green];
        pixel[2] += weight * column[m_layout.Blue];
    }

    int64_t m_sourceWidth;
    int64_t m_width;
    SumLayout m_layout;
    std::vector<uint64_t> m_sums; // red, green and blue of each pixel
};

// Adds columns [first, first + count) of the rows under one result row, which
// spans units [top, bottom) of a picture's height of `height` result rows, to
// `row`. Whole rows are summed together and weighted once; a row the result
// row covers only in part is weighted alone.
void AddBand(RowReader const& reader, std::span<ColumnSum> sums, int64_t first, int count, int64_t top, int64_t bottom,
    int64_t height, ResultRow& row)
{
    int64_t wholeRows = 0;
    auto const handOn = [&](int64_t weight) {
        row.Add(sums.data(), first, count, static_cast<uint64_t>(weight));
        std::ranges::fill(sums, 0);
    };
    for (int64_t y = top / height; y * height < bottom; ++y) {
        int64_t const weight = std::min((y + 1) * height, bottom) - std::max(y * height, top);
        if (weight < height && wholeRows > 0) {
            handOn(height);
            wholeRows = 0;
        }
        reader.Add(static_cast<int>(y), static_cast<int>(first), count, sums.data());
        if (weight < height) {
            handOn(weight);
        } else if (++wholeRows == MaxRowsPerColumnSum) {
            handOn(height);
            wholeRows = 0;
        }
    }
    if (wholeRows > 0)
        handOn(height);
}

}

QImage ReducePicture(QImage const& picture, QSize size, TColor face)
{
    int64_t const sourceWidth = picture.width(), sourceHeight = picture.height();
    int64_t const width = size.width(), height = size.height();
    assert(width >= 1 && height >= 1 && width <= sourceWidth && height <= sourceHeight);

    QImage result(size, QImage::Format_RGB32);
    RowReader const reader(picture, face);
    int const perColumn = reader.Layout().PerColumn;
    ResultRow row(sourceWidth, width, reader.Layout());
    std::vector<ColumnSum> columnSums(static_cast<std::size_t>(StripeColumns * perColumn));
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t first = 0; first < sourceWidth; first += StripeColumns) {
            int const count = static_cast<int>(std::min<int64_t>(StripeColumns, sourceWidth - first));
            AddBand(reader, std::span(columnSums.data(), static_cast<std::size_t>(count * perColumn)), first, count,
                y * sourceHeight, (y + 1) * sourceHeight, height, row);
        }
        row.Write(reinterpret_cast<QRgb*>(result.scanLine(static_cast<int>(y))), static_cast<uint64_t>(sourceWidth * sourceHeight));
    }
    return result;
}
