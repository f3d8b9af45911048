// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/PictureFormats.h"
#include "platform/graphics/TGraphic.h"

#include <functional>
#include <memory>
#include <string>

class TBitmap;

// Holds one graphic of any known kind, as a picture control shows it.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(TPicture const&) = delete;
    TPicture& operator=(TPicture const&) = delete;

    // The generic loader: looks the file's extension up (without its dot,
    // ignoring letter case) in the table of picture formats, lets a new
    // graphic of that class read the file and only then replaces the held
    // graphic, then calls Changed(). Fails with "Unknown picture file
    // extension (.ext)" for an extension with no entry; on any failure the
    // previous graphic stays.
    void LoadFromFile(std::string const& fileName);

    // The formats LoadFromFile knows: FileFormats() unless this picture is
    // given a table of its own.
    void UseFileFormats(std::span<TFileFormat const> formats) { m_formats = formats; }

    // Makes the picture hold a bitmap with `bitmap`'s pixels: a held bitmap is
    // reused, any other graphic is discarded. Calls Changed().
    void Assign(TBitmap const& bitmap);

    // The held graphic, or nullptr.
    TGraphic* Graphic() const { return m_graphic.get(); }

    // The picture as a bitmap. Holding no graphic, it becomes an empty bitmap;
    // holding another kind of graphic, that graphic is converted into a bitmap
    // of the same pixels (and Changed() is called, as the held graphic is a
    // new object); a held bitmap is returned as it is.
    TBitmap& Bitmap();

    int32_t Width() const;
    int32_t Height() const;

    // Called after the held graphic or its pixels have changed.
    std::function<void()> OnChange;
    void Changed();

private:
    std::unique_ptr<TGraphic> m_graphic;
    std::span<TFileFormat const> m_formats = FileFormats();
};
