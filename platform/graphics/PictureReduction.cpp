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

// Where the pixels along one side of a preview lie, in units in which a
// pixel of the whole picture spans as many units as the result has pixels
// along that side, and a pixel of the result as many as the whole picture
// has: every weight is then a whole number. Each preview pixel spans the
// part of its square that lies inside the whole picture.
struct Side {
    int64_t Whole;  // pixels of the whole picture
    int64_t Result; // pixels of the result
    int64_t Scale;  // whole pixels along a preview pixel's square
    int64_t Offset; // how far into the first square the whole picture starts

    int64_t Start(int64_t pixel) const { return std::max<int64_t>(pixel * Scale - Offset, 0) * Result; }
    int64_t End(int64_t pixel) const { return std::min<int64_t>((pixel + 1) * Scale - Offset, Whole) * Result; }
    // The preview pixel that covers `unit`.
    int64_t PixelAt(int64_t unit) const { return (unit / Result + Offset) / Scale; }
    // The units of a preview pixel whose square lies wholly inside the picture.
    int64_t FullSpan() const { return Scale * Result; }
};

// One row of the result as it is summed.
class ResultRow {
public:
    ResultRow(Side columns, SumLayout layout)
        : m_columns(columns)
        , m_layout(layout)
        , m_sums(static_cast<std::size_t>(columns.Result * 3))
    {
    }

    // Adds column sums of preview columns [first, first + count), each
    // weighted by `rowWeight` and by the part of each result pixel the column
    // covers.
    void Add(ColumnSum const* columnSums, int64_t first, int count, uint64_t rowWeight)
    {
        int64_t x = m_columns.Start(first) / m_columns.Whole;
        for (int i = 0; i < count; ++i) {
            ColumnSum const* const column = columnSums + i * m_layout.PerColumn;
            int64_t left = m_columns.Start(first + i);
            int64_t const right = m_columns.End(first + i);
            // A column spans two result pixels at most, unless the result
            // has about as many pixels as the preview.
            while (left < right) {
                int64_t const boundary = (x + 1) * m_columns.Whole; // the right edge of result pixel x
                int64_t const inside = std::min(right, boundary) - left;
                AddColumn(x, column, rowWeight * static_cast<uint64_t>(inside));
                left += inside;
                if (left == boundary)
                    ++x;
            }
        }
    }

    // Writes the means, `total` being the sum of all weights of one pixel, and
    // starts the next row.
    void Write(QRgb* line, uint64_t total)
    {
        for (int64_t x = 0; x < m_columns.Result; ++x) {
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

    Side m_columns;
    SumLayout m_layout;
    std::vector<uint64_t> m_sums; // red, green and blue of each pixel
};

// Adds columns [first, first + count) of the preview rows under one result
// row, which spans units [top, bottom) of `rows`, to `row`. Rows whose
// squares lie wholly inside the result row are summed together and weighted
// once; a row the result row covers only in part, or whose square reaches
// past the picture, is weighted alone.
void AddBand(RowReader const& reader, std::span<ColumnSum> sums, int64_t first, int count, int64_t top, int64_t bottom,
    Side rows, int64_t previewHeight, ResultRow& row)
{
    int64_t wholeRows = 0;
    auto const handOn = [&](int64_t weight) {
        row.Add(sums.data(), first, count, static_cast<uint64_t>(weight));
        std::ranges::fill(sums, 0);
    };
    int64_t const full = rows.FullSpan();
    for (int64_t y = rows.PixelAt(top); y < previewHeight && rows.Start(y) < bottom; ++y) {
        int64_t const weight = std::min(rows.End(y), bottom) - std::max(rows.Start(y), top);
        if (weight < full && wholeRows > 0) {
            handOn(full);
            wholeRows = 0;
        }
        reader.Add(static_cast<int>(y), static_cast<int>(first), count, sums.data());
        if (weight < full) {
            handOn(weight);
        } else if (++wholeRows == MaxRowsPerColumnSum) {
            handOn(full);
            wholeRows = 0;
        }
    }
    if (wholeRows > 0)
        handOn(full);
}

}

QImage ReducePicture(PreviewPicture const& preview, QSize size, TColor face)
{
    QImage const& picture = preview.Pixels;
    int64_t const previewWidth = picture.width(), previewHeight = picture.height();
    Side const columns { preview.Whole.width(), size.width(), preview.Scale, preview.Offset.x() };
    Side const rows { preview.Whole.height(), size.height(), preview.Scale, preview.Offset.y() };
    assert(columns.Result >= 1 && rows.Result >= 1 && columns.Result <= previewWidth && rows.Result <= previewHeight);

    QImage result(size, QImage::Format_RGB32);
    RowReader const reader(picture, face);
    int const perColumn = reader.Layout().PerColumn;
    ResultRow row(columns, reader.Layout());
    std::vector<ColumnSum> columnSums(static_cast<std::size_t>(StripeColumns * perColumn));
    for (int64_t y = 0; y < rows.Result; ++y) {
        for (int64_t first = 0; first < previewWidth; first += StripeColumns) {
            int const count = static_cast<int>(std::min<int64_t>(StripeColumns, previewWidth - first));
            AddBand(reader, std::span(columnSums.data(), static_cast<std::size_t>(count * perColumn)), first, count,
                y * rows.Whole, (y + 1) * rows.Whole, rows, previewHeight, row);
        }
        row.Write(reinterpret_cast<QRgb*>(result.scanLine(static_cast<int>(y))), static_cast<uint64_t>(columns.Whole * rows.Whole));
    }
    return result;
}

QImage ReducePicture(QImage const& picture, QSize size, TColor face)
{
    return ReducePicture(PreviewPicture::Of(picture), size, face);
}
