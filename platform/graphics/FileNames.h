// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The extension of a file name, dot included: it runs from the last dot of the
// file's own name (the part after the last "/") to the end. A name without a
// dot there has an empty extension, so "/photos.d/sky" has none.
std::string ExtractFileExt(std::string const& fileName);
