// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TGraphic.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <string>

// How a loaded picture is going to be shown, which is all the showing decode
// at load (JpegShowing) can prepare: its preview, in device pixels, and the
// largest corner a board can take of it, the screen's size (a board never
// reaches past the screen), whose coefficients it keeps. An empty preview
// prepares nothing, and an empty corner keeps no coefficients.
struct PictureShowing {
    QSize Preview;
    QSize Corner;
};

// A JPEG picture as its compressed file data, decoded with libjpeg when its
// pixels are wanted.
class TJPEGImage : public TGraphic {
public:
    // The pixel format new JPEG images take: 24-bit unless the display has 8
    // bits per pixel or fewer. The display's depth is measured the first time
    // this is asked, when the start window makes the program's JPEG image, and
    // holds for the rest of the program; without a screen it is 24-bit.
    static TJPEGPixelFormat DefaultPixelFormat();

    TJPEGPixelFormat PixelFormat = DefaultPixelFormat(); // read when the pixels are decoded

    int32_t Width() const override { return m_header.Width; }
    int32_t Height() const override { return m_header.Height; }

    // Reads the whole file into memory and parses its header at once, so a
    // file that is no JPEG, or one too large to decode, fails here; one that
    // does not start as a JPEG fails before the rest of it is read. On failure
    // the image keeps its previous data. Width and Height are the upright size.
    void LoadFromFile(std::string const& fileName) override;

    // Decodes the pixels with PixelFormat and keeps them for ToImage.
    void Decode() const override;

    // The decoded pixels, decoded on the first call and kept for the next.
    QImage ToImage() const override;

    // Decodes into `bitmap`, replacing its size and pixels; nothing is kept
    // here, so the pixels live only in the bitmap. Every scan of the file is
    // read, so a broken one fails here, and on failure the bitmap is
    // unchanged.
    //
    // This is where a picture is decided to stay compressed (TBitmap): when
    // `showing` names a preview and the pixels are decoded in colour, the
    // bitmap holds the file with its preview for `showing.Preview`, and for a
    // complete progressive file the kept coefficients of the corner of
    // `showing.Corner`. A preview that is the whole picture, an 8-bit
    // PixelFormat (whose colours are chosen over the whole picture) and no
    // preview at all give the bitmap its whole pixels at once.
    void AssignTo(TBitmap& bitmap, PictureShowing const& showing = {}) const;

private:
    QByteArray m_data;
    JpegHeader m_header;
    mutable QImage m_decoded;
};
