// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/PreviewPicture.h"
#include "platform/graphics/TGraphic.h"

#include <QIODevice>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

struct CompressedJpeg;

// Colour depth of a bitmap's pixels; 1, 4 and 8 bits index a colour table.
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit };

// A bitmap in memory. It is in one of three states:
//
// - Empty: no pixels, 0 x 0 (a new bitmap, or one given no size).
// - Pixels: a picture in memory. PixelFormat is the depth its pixels have, and
//   a loaded bitmap file keeps its own: Qt holds 4-bit pixels as 8-bit indexes
//   and 16- or 24-bit ones as 32-bit pixels, but the bitmap still reports the
//   file's depth.
// - A compressed JPEG (CompressedJpeg): the file's bytes as they were read and
//   its header; the picture decoded at a reduced scale for a view that shows it
//   small, its preview; and for a progressive file whose scans gave every
//   coefficient, the kept coefficients of the board's largest corner (no
//   larger than the screen), so that a deal reads none of the file's scans
//   again. The file, header and kept coefficients are shared by every copy of
//   the bitmap.
//
// A JPEG image fills a bitmap compressed when its pixels are decoded in colour
// for a preview smaller than the whole picture (TJPEGImage::AssignTo decides);
// otherwise with its pixels. A compressed bitmap's size and pixel format are
// the decoded picture's from the start, and:
// - PreviewImage gives its preview; asked for a larger one (the picture shown
//   on a denser screen), it decodes the file anew at the scale for that size
//   and keeps that preview in place of the old one, const as it is.
// - Corner decodes only the corner's pixels, from the kept coefficients
//   where they cover it, else from the file, and leaves the bitmap compressed.
//   A board's tiles are cut this way: TImageList::AddTiles copies them from
//   Corner into a block of its own, and no tile is ever a bitmap.
// - Image, ToImage, and CopyRect either way decode the whole picture once
//   (Decompress), and the bitmap holds its pixels from then on.
// - Assign from it makes a compressed copy; SetSize and loading a bitmap file
//   drop the compressed picture.
//
// Each of those that decodes can throw what a JPEG decode throws
// (JpegDecoding.h), leaving the bitmap as it was. The file decoded without
// fault when it was loaded, so what is left to fail is memory: EInvalidGraphic
// "Not enough memory for a WxH picture" (WxH the whole picture's size,
// whatever part of it is decoded) when the decoded pixels find none, and the
// library's "JPEG error #<code>" or std::bad_alloc when its working memory or
// a smaller block finds none.
class TBitmap : public TGraphic {
public:
    // Empty and 32-bit, so that SetSize gives it the pixels CopyRect draws on.
    TBitmap() = default;
    // Takes `image`'s pixels; the pixel format follows the image's depth.
    explicit TBitmap(QImage image);
    TBitmap(QImage image, TPixelFormat pixelFormat);
    // Holds `jpeg` compressed, with its `preview`; the pixel format follows
    // the preview's depth, which is the decoded picture's.
    TBitmap(std::shared_ptr<CompressedJpeg const> jpeg, PreviewPicture preview);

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
    // format becomes pf32bit first; of `source` only the copied rectangle is
    // converted, never the whole picture. A compressed bitmap on either side
    // is decoded whole first, which is why a board's tiles are not cut here
    // but by TImageList::AddTiles. Transparency in `source` is laid over the
    // face colour (OverFace.h).
    void CopyRect(TRect dest, TBitmap const& source, TRect sourceRect);

    // Reads a Windows bitmap file (any depth, RLE included). Fails with
    // "Cannot open file <name>", "Bitmap image is not valid" or as too large;
    // on failure the bitmap is unchanged.
    void LoadFromFile(std::string const& fileName) override;
    // The same from an open device, which must be able to seek. Anything that
    // is no bitmap fails after its first BitmapHeader::MostBytes are read.
    void LoadFromStream(QIODevice& file);

    QImage ToImage() const override { return Image(); }
    // The pixels; a null image when empty.
    QImage const& Image() const;

    // A compressed JPEG's preview, decoded anew at a larger scale when it is
    // smaller than `size` (or than the whole picture where that is smaller)
    // and kept from then on in place of the smaller one, though the bitmap is
    // const; any other bitmap's pixels.
    PreviewPicture PreviewImage(QSize size) const override;

    // The board's corner: an image whose top-left `width` x `height` pixels
    // (no more than the bitmap has) are the bitmap's. A compressed JPEG
    // decodes those alone, every time it is asked, and stays compressed; any
    // other bitmap hands out all its pixels.
    QImage Corner(int32_t width, int32_t height) const;

private:
    struct Compressed {
        std::shared_ptr<CompressedJpeg const> Jpeg;
        PreviewPicture Preview;
    };

    // Turns a compressed bitmap into the same picture as pixels.
    void Decompress() const;
    void SetPixels(QImage image);

    // Empty, pixels, or a compressed JPEG. Asking a compressed bitmap for all
    // its pixels changes its state, and asking for a larger preview its
    // preview, which is why it may change while the bitmap is const.
    mutable std::variant<std::monostate, QImage, Compressed> m_state;
    TPixelFormat m_pixelFormat = TPixelFormat::pf32bit;
};
