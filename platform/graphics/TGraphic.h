// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/PreviewPicture.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

// A picture held in memory: a bitmap, an icon, compressed JPEG data, ...
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }

    // Reads the graphic from a file; throws Exception with the text to show.
    virtual void LoadFromFile(std::string const& fileName) = 0;

    // A graphic that holds compressed data decodes its pixels here and keeps
    // them, throwing if they are broken. TPicture calls it while loading, so a
    // broken file fails then, while the previous graphic is still held, and
    // never later when the picture is shown.
    virtual void Decode() const { }

    // The graphic as pixels, for showing and for conversion to a bitmap.
    // QImage shares its data, so a graphic that already holds pixels hands
    // them out without a copy.
    virtual QImage ToImage() const = 0;

    // The graphic as pixels for a view that shows it reduced to `size`: at
    // least that large where the graphic is (at most the graphic's own
    // size), possibly fewer pixels than ToImage, which a graphic that holds
    // compressed data may decode more quickly.
    virtual PreviewPicture PreviewImage(QSize) const { return PreviewPicture::Of(ToImage()); }
};
