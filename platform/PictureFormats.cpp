// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFormats.h"

#include "Exception.h"
#include "TBitmap.h"
#include "TIcon.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct FileFormat {
    std::string Extension; // lower case, without the dot
    TGraphicFactory Factory;
};

std::string LowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes beyond ASCII have where char is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template<typename Graphic>
std::unique_ptr<TGraphic> Make()
{
    return std::make_unique<Graphic>();
}

// Being registered, this factory lets a lookup of "wmf" succeed, and the explanation comes when a
// graphic is created; an unknown extension gives nullptr instead.
std::unique_ptr<TGraphic> NoMetafileRenderer()
{
    throw EInvalidGraphic("Metafile pictures (.wmf, .emf) cannot be shown on this system");
}

std::vector<FileFormat>& Formats()
{
    // Built on the first call, so a registration made during another file's static initialisation
    // already finds the built-in entries.
    static std::vector<FileFormat> formats {
        { "bmp", Make<TBitmap> },
        { "ico", Make<TIcon> },
        { "wmf", NoMetafileRenderer },
        { "emf", NoMetafileRenderer },
    };
    return formats;
}

}

void RegisterFileFormat(std::string const& extension, TGraphicFactory factory)
{
    std::string key = LowerCase(extension);
    auto& formats = Formats();
    // Keys are stored in lower case, so "JPG" and "jpg" meet in one entry.
    auto const known = std::ranges::find(formats, key, &FileFormat::Extension);
    if (known != formats.end())
        known->Factory = factory;
    else
        formats.push_back({ std::move(key), factory });
}

TGraphicFactory FindFileFormat(std::string const& extension)
{
    auto const& formats = Formats();
    auto const known = std::ranges::find(formats, LowerCase(extension), &FileFormat::Extension);
    return known != formats.end() ? known->Factory : nullptr;
}
