// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/TGraphic.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

// Which graphic class reads a picture file with a given extension.
using TGraphicFactory = std::unique_ptr<TGraphic> (*)();

struct TFileFormat {
    std::string_view Extension; // lower case, without the dot
    TGraphicFactory Factory;
};

// Every picture file format the generic loader knows: "bmp" (TBitmap), "ico"
// (TIcon), "wmf" and "emf", "jpg" and "jpeg" (TJPEGImage). This platform has no
// metafile renderer, so creating a graphic for "wmf" or "emf" fails with a
// message saying so.
std::span<TFileFormat const> FileFormats();

// The class `formats` gives for `extension` (without its dot, any letter
// case), or nullptr.
TGraphicFactory FindFileFormat(std::string const& extension, std::span<TFileFormat const> formats = FileFormats());
