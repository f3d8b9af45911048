// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TGraphic.h"

#include <memory>
#include <string>

// The registry of picture file formats: which graphic class reads a file with a
// given extension. "bmp" (TBitmap), "ico" (TIcon), "wmf" and "emf" are there
// from the start; this platform has no metafile renderer, so creating a graphic
// for the last two fails with a message saying so.
using TGraphicFactory = std::unique_ptr<TGraphic> (*)();

// `extension` is given without its dot; letter case is ignored. Registering an
// extension again replaces its class.
void RegisterFileFormat(std::string const& extension, TGraphicFactory factory);

// The class registered for `extension` (without its dot, any letter case), or
// nullptr.
TGraphicFactory FindFileFormat(std::string const& extension);
