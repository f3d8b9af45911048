// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What the game says a cell of its board is, read back from the name it gives
// the cell: "3, 2 на месте", "3, 2 из 5, 7", "3, 2 выбрана, из 5, 7".
// Columns and rows count from 1 in the name and from 0 here.
struct CellName {
    int Col = 0;
    int Row = 0;
    bool Selected = false;
    // Where the cell's tile belongs; the cell itself when the tile is home.
    int HomeCol = 0;
    int HomeRow = 0;

    // Nothing when `name` is not a cell's name.
    static std::optional<CellName> Parse(std::string const& name);
};
