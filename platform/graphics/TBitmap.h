// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/CompressedJpeg.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TGraphic.h"

#include <QIODevice>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

// Colour depth of a bitmap's pixels; 1, 4 and 8 bits index a colour table.
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit };

// A bitmap in memory, backed by a QImage.
//
// PixelFormat is the depth the pixels have, and a loaded bitmap file keeps its
// own: Qt holds 4-bit pixels as 8-bit indexes and 16- or 24-bit ones as 32-bit
// pixels, but the bitmap still reports the file's depth.
//
// A bitmap filled from a JPEG image keeps the file compressed: it holds the
// file's bytes, a picture decoded at a reduced scale for showing it small,
// and no full-size pixels until something asks for every pixel (Image,
// ToImage, a copy into or out of it); then it decodes the whole picture once,
// as the JPEG image would, and from there on is a plain bitmap. Its size and
// pixel format are those of the decoded picture from the start.
class TBitmap : public TGraphic {
public:
    // Empty and 32-bit, the form tiles are copied into fastest.
    TBitmap() = default;
    // Takes `image`'s pixels; the pixel format follows the image's depth.
    explicit TBitmap(QImage image);
    TBitmap(QImage image, TPixelFormat pixelFormat);
    // Holds `jpeg` compressed, with `reduced`, the same picture decoded at a
    // smaller scale (DecodeJpegCovering), for PreviewImage.
    TBitmap(CompressedJpeg jpeg, QImage reduced);

    int32_t Width() const override;
    int32_t Height() const override;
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

    QImage ToImage() const override { return Image(); }
    QImage const& Image() const;

    // A compressed JPEG's reduced picture, decoded anew at a larger scale
    // when it is smaller than `size` (or than the whole picture where that
    // is smaller); any other bitmap's pixels.
    QImage PreviewImage(QSize size) const override;

    // An image whose top-left `width` x `height` pixels (no more than the
    // bitmap has) are the bitmap's: a compressed JPEG decodes those alone
    // and stays compressed; any other bitmap hands out all its pixels.
    QImage TopLeft(int32_t width, int32_t height) const;

private:
    // Decodes a compressed JPEG's pixels, which the bitmap then holds.
    void DecodeWhole() const;

    mutable QImage m_image;
    mutable std::optional<CompressedJpeg> m_jpeg; // until its pixels are decoded
    mutable QImage m_reduced;                     // the compressed JPEG at a smaller scale
    TPixelFormat m_pixelFormat = TPixelFormat::pf32bit;
};
