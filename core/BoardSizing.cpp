// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardSizing.h"

#include "core/Board.h"

#include <algorithm>

// Turns picture and screen sizes in pixels into a board of whole tiles. SetPicture and
// ChooseTileSize only store their input, so UpdateBoardSize has to run after either for the board
// to follow.
void BoardSizing::SetPicture(int32_t width, int32_t height)
{
    PictureState = 1;
    PictureWidth = width;
    PictureHeight = height;
}

bool BoardSizing::ChooseTileSize(int32_t position)
{
    if (position < 0 || position > 3)
        return false;
    // Shifts group from the left: position 2 gives 1 << 2 = 4, then 4 << 4 = 64.
    TileSize = 1 << position << 4;
    return true;
}

bool BoardSizing::UpdateBoardSize(int32_t screenWidth, int32_t screenHeight)
{
    if (!HasPicture())
        return false;
    // Integer division truncates toward zero, as the board takes whole tiles only.
    MaxCols = std::min(screenWidth / TileSize, MaxBoardSide);
    MaxRows = std::min(screenHeight / TileSize, MaxBoardSide);
    BoardCols = std::min(PictureWidth / TileSize, MaxCols);
    BoardRows = std::min(PictureHeight / TileSize, MaxRows);
    return true;
}
