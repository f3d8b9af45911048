// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/TGraphic.h"

#include <QIODevice>
#include <QImage>

#include <cstdint>
#include <string>

// Colour depth of a bitmap's pixels; 1, 4 and 8 bits index a colour table.
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit };

// A bitmap in memory, backed by a QImage.
//
// PixelFormat is the depth the pixels have, and a loaded bitmap file keeps its
// own: Qt holds 4-bit pixels as 8-bit indexes and 16- or 24-bit ones as 32-bit
// pixels, but the bitmap still reports the file's depth.
class TBitmap : public TGraphic {
public:
    // Empty and 32-bit, the form tiles are copied into fastest.
    TBitmap() = default;
    // Takes `image`'s pixels; the pixel format follows the image's depth.
    explicit TBitmap(QImage image);
    TBitmap(QImage image, TPixelFormat pixelFormat);

    int32_t Width() const override { return m_image.width(); }
    int32_t Height() const override { return m_image.height(); }
    TPixelFormat PixelFormat() const { return m_pixelFormat; }

    // Gives the bitmap a new size in its pixel format; the pixels are zero
    // (black for 16 bits and more), nothing of the old content is kept.
    void SetSize(int32_t width, int32_t height);

    // Takes the pixels and pixel format of `source`. Another kind of graphic is
    // converted into a bitmap of the same pixels.
    void Assign(TGraphic const& source);

    // The canvas's plain pixel copy: sourceRect of `source` goes into dest of
    // this bitmap pixel for pixel (both rectangles have the same size), clipped
    // to both bitmaps. Copying draws on 32-bit pixels, so a bitmap of another
    // format becomes pf32bit first; only the copied rectangle of `source` is
    // converted, so cutting a tile from a large picture never converts it whole.
    // Transparency in `source` is laid over the face colour (OverFace.h).
    void CopyRect(TRect dest, TBitmap const& source, TRect sourceRect);

    // Reads a Windows bitmap file (any depth, RLE included). Fails with
    // "Cannot open file <name>", "Bitmap image is not valid" or as too large;
    // on failure the bitmap is unchanged.
    void LoadFromFile(std::string const& fileName) override;
    // The same from an open device, which must be able to seek. Anything that
    // is no bitmap fails after its first BitmapHeader::MostBytes are read.
    void LoadFromStream(QIODevice& file);

    QImage ToImage() const override { return m_image; }
    QImage const& Image() const { return m_image; }

private:
    QImage m_image;
    TPixelFormat m_pixelFormat = TPixelFormat::pf32bit;
};
