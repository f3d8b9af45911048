// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/FileNames.h"

// Takes the last dot as the extension's start, unless it lies before the file's own name.
std::string ExtractFileExt(std::string const& fileName)
{
    std::size_t const nameStart = fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1;
    std::size_t const dot = fileName.rfind('.');
    // In "/photos.d/sky" the dot is at 7 but the name starts at 10.
    if (dot == std::string::npos || dot < nameStart)
        return {};
    return fileName.substr(dot);
}
