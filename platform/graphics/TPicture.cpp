// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TPicture.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/FileNames.h"
#include "platform/graphics/TBitmap.h"

// Owns one graphic and replaces it by loading a file, taking a bitmap or converting what it holds.
// A replaced graphic is destroyed, so a pointer from Graphic() must not be kept across these
// calls. Changed() runs last, when the new graphic is already in place for the handler.
TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(std::string const& fileName)
{
    std::string extension = ExtractFileExt(fileName);
    if (!extension.empty())
        extension.erase(0, 1); // the table holds extensions without their dot
    TGraphicFactory const factory = FindFileFormat(extension, m_formats);
    if (factory == nullptr)
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    std::unique_ptr<TGraphic> graphic = factory();
    graphic->LoadFromFile(fileName);
    // Decoding comes before the swap, so an exception from it leaves m_graphic as it was.
    graphic->Decode();
    m_graphic = std::move(graphic);
    Changed();
}

void TPicture::Assign(TBitmap const& bitmap)
{
    if (auto* held = dynamic_cast<TBitmap*>(m_graphic.get()))
        held->Assign(bitmap);
    else
        m_graphic = std::make_unique<TBitmap>(bitmap);
    Changed();
}

TBitmap& TPicture::Bitmap()
{
    if (auto* held = dynamic_cast<TBitmap*>(m_graphic.get()))
        return *held;
    auto bitmap = std::make_unique<TBitmap>();
    if (m_graphic != nullptr)
        bitmap->Assign(*m_graphic);
    // Taken before the move, which leaves `bitmap` null; the object itself stays where it is.
    TBitmap& result = *bitmap;
    m_graphic = std::move(bitmap);
    Changed();
    return result;
}

int32_t TPicture::Width() const
{
    return m_graphic != nullptr ? m_graphic->Width() : 0;
}

int32_t TPicture::Height() const
{
    return m_graphic != nullptr ? m_graphic->Height() : 0;
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}
