// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/TileCutting.h"

void CutTiles(TBitmap const& source, int32_t tileSize, int32_t boardCols, int32_t boardRows,
    TImageList& imageList, Board& board)
{
    imageList.SetWidth(tileSize);
    imageList.SetHeight(tileSize);
    // The list copies the whole board in one pass over the picture's rows;
    // its images come out in the order of the loop below.
    int32_t const first = imageList.AddTiles(source, boardCols, boardRows);
    for (int32_t col = 0; col < boardCols; ++col) {
        for (int32_t row = 0; row < boardRows; ++row)
            board.PlaceHome(col, row, first + col * boardRows + row);
    }
}
