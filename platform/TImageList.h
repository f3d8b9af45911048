#pragma once

#include "TBitmap.h"
#include "TCanvas.h"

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

    int32_t Count() const { return m_count; }
    void Clear() { m_count = 0; }

    // Draws image `index` with its top-left corner at (x, y). A position the
    // list does not hold draws nothing: a board may name tiles of a game whose
    // cutting failed half-way, and painting must not fail.
    void Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index) const;

private:
    void Release();

    int32_t m_width = 16;
    int32_t m_height = 16;
    int32_t m_count = 0;
    std::vector<QImage> m_images; // the first m_count are the list's images
};
