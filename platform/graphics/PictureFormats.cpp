// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/PictureFormats.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TIcon.h"
#include "platform/graphics/TJPEGImage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Maps a picture file's extension to a function that creates the matching graphic, through a fixed
// table searched in order. Only the requested extension is lower-cased, so table entries must
// already be lower case to be found.
std::string LowerCase(std::string text)
{
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template<typename Graphic>
std::unique_ptr<TGraphic> Make()
{
    return std::make_unique<Graphic>();
}

// Lookup still succeeds for these extensions; the exception comes only when the factory is called.
std::unique_ptr<TGraphic> NoMetafileRenderer()
{
    throw EInvalidGraphic("Metafile pictures (.wmf, .emf) cannot be shown on this system");
}

constexpr std::array Formats {
    TFileFormat { "bmp", Make<TBitmap> },
    TFileFormat { "ico", Make<TIcon> },
    TFileFormat { "wmf", NoMetafileRenderer },
    TFileFormat { "emf", NoMetafileRenderer },
    TFileFormat { "jpg", Make<TJPEGImage> },
    TFileFormat { "jpeg", Make<TJPEGImage> },
};

}

std::span<TFileFormat const> FileFormats()
{
    return Formats;
}

TGraphicFactory FindFileFormat(std::string const& extension, std::span<TFileFormat const> formats)
{
    auto const known = std::ranges::find(formats, LowerCase(extension), &TFileFormat::Extension);
    return known != formats.end() ? known->Factory : nullptr;
}
