// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A cell of the board: its column and row, both counted from 0 at the top-left.
struct Cell {
    int32_t Col = 0;
    int32_t Row = 0;

    friend bool operator==(Cell const&, Cell const&) = default;
};
