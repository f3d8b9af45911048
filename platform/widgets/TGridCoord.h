// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>

// A cell of a grid: X is its column and Y its row, both counted from 0 at the
// top-left cell. Ordered column first, then row.
struct TGridCoord {
    int32_t X = 0;
    int32_t Y = 0;

    friend auto operator<=>(TGridCoord const&, TGridCoord const&) = default;
};
