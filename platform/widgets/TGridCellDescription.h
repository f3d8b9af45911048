// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What assistive technology (a screen reader) is told about a cell of a draw grid.
struct TGridCellDescription {
    std::string Name;      // spoken for the cell
    bool Selected = false; // the owner's selection, not the grid's current cell
    std::string Details;   // spoken after the name, when there is more to say
};
