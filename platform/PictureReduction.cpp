#include "PictureReduction.h"

#include "OverFace.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Columns are summed a stripe at a time, so the sums stay in the processor's
// cache and a picture of any width needs the same small buffer.
constexpr int StripeColumns = 4096;
constexpr int Channels = 3; // red, green, blue

// A 32-bit column sum of 8-bit channels holds this many rows without
// overflowing; a taller run of rows is handed on in parts.
constexpr int64_t MaxRowsPerColumnSum = (int64_t { 1 } << 24);

// Adds the channels of a stripe of one row of the picture, read in the
// picture's own pixel format, to a column sum per channel. Formats the game's
// pictures seldom come in are converted a stripe of a row at a time.
class RowReader {
public:
    RowReader(QImage const& picture, TColor face)
        : m_picture(picture)
        , m_face(face)
    {
        if (picture.format() != QImage::Format_Indexed8)
            return;
        // Qt reads an index beyond the colour table as opaque black.
        QList<QRgb> const table = picture.colorTable();
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            QRgb const colour = i < static_cast<std::size_t>(table.size()) ? OverFace(table[static_cast<qsizetype>(i)], face) : clBlack;
            m_palette[i] = { static_cast<uint32_t>(qRed(colour)), static_cast<uint32_t>(qGreen(colour)),
                static_cast<uint32_t>(qBlue(colour)) };
        }
    }

    // Adds pixels [first, first + count) of row y to sums, Channels per pixel.
    void Add(int y, int first, int count, uint32_t* sums) const
    {
        uchar const* const row = m_picture.constScanLine(y);
        switch (m_picture.format()) {
        case QImage::Format_RGB888:
            AddBytes(row + qsizetype { first } * Channels, count, sums);
            return;
        case QImage::Format_RGB32:
            AddOpaque(reinterpret_cast<QRgb const*>(row) + first, count, sums);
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
    static void AddBytes(uchar const* bytes, int count, uint32_t* sums)
    {
        for (int i = 0; i < count * Channels; ++i)
            sums[i] += bytes[i];
    }

    static void AddOpaque(QRgb const* pixels, int count, uint32_t* sums)
    {
        for (int i = 0; i < count; ++i) {
            sums[i * Channels] += static_cast<uint32_t>(qRed(pixels[i]));
            sums[i * Channels + 1] += static_cast<uint32_t>(qGreen(pixels[i]));
            sums[i * Channels + 2] += static_cast<uint32_t>(qBlue(pixels[i]));
        }
    }

    void AddOverFace(QRgb const* pixels, int count, uint32_t* sums) const
    {
        for (int i = 0; i < count; ++i) {
            QRgb const pixel = OverFace(pixels[i], m_face);
            AddOpaque(&pixel, 1, sums + i * Channels);
        }
    }

    void AddIndexes(uchar const* indexes, int count, uint32_t* sums) const
    {
        for (int i = 0; i < count; ++i) {
            std::array<uint32_t, Channels> const& colour = m_palette[indexes[i]];
            sums[i * Channels] += colour[0];
            sums[i * Channels + 1] += colour[1];
            sums[i * Channels + 2] += colour[2];
        }
    }

    // A view of the stripe, converted by Qt; below 8 bits per pixel the stripe
    // starts on a byte, since stripes start at multiples of StripeColumns.
    void AddConverted(uchar const* row, int first, int count, uint32_t* sums) const
    {
        QImage view(row + qsizetype { first } * m_picture.depth() / 8, count, 1, m_picture.bytesPerLine(), m_picture.format());
        view.setColorTable(m_picture.colorTable());
        QImage const converted = view.convertToFormat(QImage::Format_ARGB32);
        AddOverFace(reinterpret_cast<QRgb const*>(converted.constScanLine(0)), count, sums);
    }

    QImage const& m_picture;
    TColor m_face;
    std::array<std::array<uint32_t, Channels>, 256> m_palette {};
};

// One row of the result as it is summed. Source and result pixels are measured
// in common units: along a side of s source and t result pixels, a source pixel
// spans t units and a result pixel s, so every weight is a whole number.
class ResultRow {
public:
    ResultRow(int64_t sourceWidth, int64_t width)
        : m_sourceWidth(sourceWidth)
        , m_width(width)
        , m_sums(static_cast<std::size_t>(width * Channels))
    {
    }

    // Adds column sums of source columns [first, first + count), each weighted
    // by `rowWeight` and by the part of each result pixel the column covers.
    void Add(uint32_t const* columnSums, int64_t first, int count, uint64_t rowWeight)
    {
        int64_t x = first * m_width / m_sourceWidth;
        int64_t boundary = (x + 1) * m_sourceWidth; // the right edge of result pixel x
        for (int i = 0; i < count; ++i) {
            int64_t const left = (first + i) * m_width;
            int64_t const right = left + m_width;
            uint32_t const* const column = columnSums + i * Channels;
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
            uint64_t const* const pixel = &m_sums[static_cast<std::size_t>(x * Channels)];
            line[x] = qRgb(static_cast<int>((pixel[0] + total / 2) / total), static_cast<int>((pixel[1] + total / 2) / total),
                static_cast<int>((pixel[2] + total / 2) / total));
        }
        std::ranges::fill(m_sums, 0);
    }

private:
    void AddColumn(int64_t x, uint32_t const* column, uint64_t weight)
    {
        uint64_t* const pixel = &m_sums[static_cast<std::size_t>(x * Channels)];
        for (int c = 0; c < Channels; ++c)
            pixel[c] += weight * column[c];
    }

    int64_t m_sourceWidth;
    int64_t m_width;
    std::vector<uint64_t> m_sums;
};

}

QImage ReducePicture(QImage const& picture, QSize size, TColor face)
{
    int64_t const sourceWidth = picture.width(), sourceHeight = picture.height();
    int64_t const width = size.width(), height = size.height();
    assert(width >= 1 && height >= 1 && width <= sourceWidth && height <= sourceHeight);

    QImage result(size, QImage::Format_RGB32);
    RowReader const reader(picture, face);
    ResultRow row(sourceWidth, width);
    std::vector<uint32_t> columnSums(static_cast<std::size_t>(StripeColumns * Channels));
    uint64_t const total = static_cast<uint64_t>(sourceWidth * sourceHeight);

    for (int64_t y = 0; y < height; ++y) {
        // Result row y spans units [top, bottom) of the picture's height.
        int64_t const top = y * sourceHeight, bottom = top + sourceHeight;
        for (int64_t first = 0; first < sourceWidth; first += StripeColumns) {
            int const count = static_cast<int>(std::min<int64_t>(StripeColumns, sourceWidth - first));
            std::span const sums(columnSums.data(), static_cast<std::size_t>(count * Channels));
            // Whole rows are summed together and weighted once; a row the
            // result row covers in part is weighted alone.
            int64_t wholeRows = 0;
            auto const handOn = [&](uint64_t weight) {
                row.Add(sums.data(), first, count, weight);
                std::ranges::fill(sums, 0);
            };
            for (int64_t sourceY = top / height; sourceY * height < bottom; ++sourceY) {
                int64_t const weight = std::min((sourceY + 1) * height, bottom) - std::max(sourceY * height, top);
                if (weight < height && wholeRows > 0) {
                    handOn(static_cast<uint64_t>(height));
                    wholeRows = 0;
                }
                reader.Add(static_cast<int>(sourceY), static_cast<int>(first), count, sums.data());
                if (weight < height) {
                    handOn(static_cast<uint64_t>(weight));
                } else if (++wholeRows == MaxRowsPerColumnSum) {
                    handOn(static_cast<uint64_t>(height));
                    wholeRows = 0;
                }
            }
            if (wholeRows > 0)
                handOn(static_cast<uint64_t>(height));
        }
        row.Write(reinterpret_cast<QRgb*>(result.scanLine(static_cast<int>(y))), total);
    }
    return result;
}
