// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/HugePages.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"

#include <QImage>

#include <cstdint>
#include <vector>

// An ordered list of opaque images of one size, drawn by position. Images are
// kept as QImage::Format_RGB32, the form the canvas copies row by row.
//
// Emptying the list keeps the memory of its images for the next images of the
// same size: a new game then copies its tiles into memory the program already
// has, instead of taking tens of megabytes afresh from the system, which costs
// more than the copying itself. Changing the image size releases it.
class TImageList {
public:
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Changing the image size empties the list; setting the size it already
    // has keeps it.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);

    // Copies the bitmap's pixels into the list and returns their position,
    // counted from 0. The bitmap must have the list's size, otherwise
    // EInvalidGraphic "Invalid image size".
    int32_t Add(TBitmap const& image);

    // Adds the cols x rows images of the list's size that tile the top-left
    // corner of `picture`, column by column, as Add of each in turn would: the
    // image of column c and row r gets the returned position + c * rows + r.
    // Whatever the tiles cover beyond the picture is black. The picture's rows
    // are copied whole, once, into one block, with no allocation per tile.
    int32_t AddTiles(TBitmap const& picture, int32_t cols, int32_t rows);

    int32_t Count() const { return static_cast<int32_t>(m_images.size()); }
    void Clear();

    // Draws image `index` with its top-left corner at (x, y). A position the
    // list does not hold draws nothing: a board may name tiles of a game whose
    // cutting failed half-way, and painting must not fail.
    void Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index) const;

private:
    // Memory for the images of one Add or AddTiles, side by side as they lay
    // in the picture, so each row of the picture is one run of memory. A
    // block starts on a cache line, so that rows of whole cache lines are
    // copied in whole vector steps; a board's block of megabytes comes in huge
    // pages.
    struct Block {
        HugePageBlock Pixels;
        std::size_t Capacity = 0;
    };

    // The next block not in use, grown to hold `pixels` if it must.
    QRgb* TakeBlock(std::size_t pixels);
    void Release();

    int32_t m_width = 16;
    int32_t m_height = 16;
    std::vector<Block> m_blocks;
    std::size_t m_blocksUsed = 0;
    // Where each image's top-left pixel is in its block, and how far apart
    // its rows are; an image is looked at through a QImage only to be drawn.
    struct ImageRows {
        uchar* Pixels = nullptr;
        qsizetype Stride = 0;
    };
    std::vector<ImageRows> m_images;
};
