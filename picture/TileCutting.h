// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Board.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TImageList.h"

#include <cstdint>

// Cuts the top-left boardCols x boardRows tiles of tileSize pixels out of
// `source`, columns outer and rows inner, adds each to `imageList` (whose
// image size becomes tileSize; a list of that size keeps its images) and
// places the returned identifier as the home and current tile of its cell.
// The margins right of and below the board appear in no tile. Into an empty
// list the tile of cell (c, r) gets c * boardRows + r.
void CutTiles(TBitmap const& source, int32_t tileSize, int32_t boardCols, int32_t boardRows,
    TImageList& imageList, Board& board);
