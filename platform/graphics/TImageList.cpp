// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TImageList.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/Rgb32Rows.h"

#include <algorithm>

void TImageList::SetWidth(int32_t width)
{
    // Images already held were laid out for the old size, and Draw would read them with the new
    // one, so they go together with their blocks.
    if (width != m_width)
        Release();
    m_width = width;
}

void TImageList::SetHeight(int32_t height)
{
    if (height != m_height)
        Release();
    m_height = height;
}

void TImageList::Clear()
{
    m_images.clear();
    // The blocks stay allocated, and TakeBlock hands them out again from the first.
    m_blocksUsed = 0;
}

void TImageList::Release()
{
    Clear();
    m_blocks.clear();
}

QRgb* TImageList::TakeBlock(std::size_t pixels)
{
    if (m_blocksUsed == m_blocks.size())
        m_blocks.emplace_back();
    Block& block = m_blocks[m_blocksUsed++];
    // A block too small is replaced, not extended. No image points into it, since blocks from
    // m_blocksUsed on belong to images that Clear has dropped.
    if (block.Capacity < pixels) {
        // Every pixel is written before it is drawn.
        block.Pixels = TakeHugePageBlock(pixels * sizeof(QRgb));
        block.Capacity = pixels;
    }
    return reinterpret_cast<QRgb*>(block.Pixels.get());
}

int32_t TImageList::Add(TBitmap const& image)
{
    if (image.Width() != m_width || image.Height() != m_height)
        throw EInvalidGraphic("Invalid image size");
    // A single image is a sheet of one tile, and the size check above means none of it needs black
    // filling.
    return AddTiles(image, 1, 1);
}

int32_t TImageList::AddTiles(TBitmap const& picture, int32_t cols, int32_t rows)
{
    int32_t const first = Count();
    if (cols <= 0 || rows <= 0 || m_width <= 0 || m_height <= 0)
        return first;
    int32_t const sheetWidth = cols * m_width;
    int32_t const sheetHeight = rows * m_height;
    qsizetype const stride = qsizetype { sheetWidth } * qsizetype { sizeof(QRgb) };
    QRgb* const sheet = TakeBlock(static_cast<std::size_t>(sheetWidth) * static_cast<std::size_t>(sheetHeight));
    auto* const bytes = reinterpret_cast<uchar*>(sheet);

    int32_t const width = std::min(sheetWidth, picture.Width());
    int32_t const height = std::min(sheetHeight, picture.Height());
    // A picture still held as a compressed JPEG decodes the board's corner alone.
    CopyRowsAsRgb32(picture.Corner(width, height), width, 0, height, bytes, stride);
    QRgb const black = qRgb(0, 0, 0);
    // A reused block still holds old pixels, so what the picture leaves uncovered must be written.
    // For a sheet 100 wide and a picture of 80 x 50, rows 0 to 49 are filled from column 80 and
    // later rows from column 0.
    for (int32_t y = 0; y < sheetHeight; ++y)
        std::fill(sheet + qsizetype { y } * sheetWidth + (y < height ? width : 0), sheet + qsizetype { y + 1 } * sheetWidth, black);

    // Columns form the outer loop because positions run down each column first: with 3 rows,
    // column 2, row 1 is first + 7.
    for (int32_t col = 0; col < cols; ++col) {
        for (int32_t row = 0; row < rows; ++row) {
            uchar* const topLeft = bytes + qsizetype { row } * m_height * stride + qsizetype { col } * m_width * qsizetype { sizeof(QRgb) };
            // The stride is the whole sheet's, as a tile's next row lies one sheet row further on.
            m_images.push_back({ topLeft, stride });
        }
    }
    return first;
}

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index) const
{
    if (index < 0 || index >= Count())
        return;
    ImageRows const& image = m_images[static_cast<std::size_t>(index)];
    // This QImage only wraps the block's memory and copies nothing. Its pixel ratio is 1, so a
    // denser canvas enlarges the tile.
    canvas.Draw(x, y, QImage(image.Pixels, m_width, m_height, image.Stride, QImage::Format_RGB32));
}
