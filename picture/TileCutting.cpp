#include "TileCutting.h"

void CutTiles(TBitmap const& source, int32_t tileSize, int32_t boardCols, int32_t boardRows,
    TImageList& imageList, Board& board)
{
    TBitmap scratch;
    scratch.SetSize(tileSize, tileSize);
    TRect const whole = Bounds(0, 0, tileSize, tileSize);
    for (int32_t col = 0; col < boardCols; ++col) {
        for (int32_t row = 0; row < boardRows; ++row) {
            scratch.CopyRect(whole, source, Bounds(col * tileSize, row * tileSize, tileSize, tileSize));
            board.PlaceHome(col, row, imageList.Add(scratch));
        }
    }
}
