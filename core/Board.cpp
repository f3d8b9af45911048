// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Board.h"

#include "core/RandomSource.h"

#include <cassert>
#include <utility>

namespace {

[[maybe_unused]] bool IsInsideTables(int32_t col, int32_t row)
{
    return col >= 0 && col < MaxBoardSide && row >= 0 && row < MaxBoardSide;
}

[[maybe_unused]] bool IsValidBoard(int32_t boardCols, int32_t boardRows)
{
    return boardCols >= 0 && boardCols <= MaxBoardSide && boardRows >= 0 && boardRows <= MaxBoardSide;
}

}

bool Board::IsTileInPlace(int32_t col, int32_t row) const
{
    assert(IsInsideTables(col, row));
    return CellTile[col][row] == HomeTile[col][row];
}

void Board::PlaceHome(int32_t col, int32_t row, int32_t tileId)
{
    assert(IsInsideTables(col, row));
    CellTile[col][row] = tileId;
    HomeTile[col][row] = tileId;
}

void Board::ShuffleBoard(int32_t boardCols, int32_t boardRows, RandomSource& random)
{
    assert(IsValidBoard(boardCols, boardRows));
    // An empty board has no range to draw from and no cell to swap.
    if (boardCols <= 0 || boardRows <= 0)
        return;

    random.Reseed();
    // One swap more than there are cells: a random walk of transpositions, not a
    // uniform permutation, so some tiles commonly stay at home.
    int32_t const swaps = boardCols * boardRows + 1;
    for (int32_t i = 0; i < swaps; ++i) {
        int32_t const c1 = random.Next(boardCols);
        int32_t const r1 = random.Next(boardRows);
        int32_t const c2 = random.Next(boardCols);
        int32_t const r2 = random.Next(boardRows);
        std::swap(CellTile[c1][r1], CellTile[c2][r2]);
    }
}

void Board::CountMisplaced(int32_t boardCols, int32_t boardRows)
{
    assert(IsValidBoard(boardCols, boardRows));
    Remaining = 0;
    for (int32_t c = 0; c < boardCols; ++c)
        for (int32_t r = 0; r < boardRows; ++r)
            if (!IsTileInPlace(c, r))
                ++Remaining;
}

void Board::ClearSelection()
{
    SelCol = -1;
    SelRow = -1;
}

void Board::Clear()
{
    m_cols = 0;
    m_rows = 0;
    Remaining = 0;
    ClearSelection();
}

void Board::Deal(int32_t boardCols, int32_t boardRows, RandomSource& random)
{
    m_cols = boardCols;
    m_rows = boardRows;
    ShuffleBoard(boardCols, boardRows, random);
    CountMisplaced(boardCols, boardRows);
    ClearSelection();
}

bool Board::IsOnBoard(int32_t col, int32_t row) const
{
    return col >= 0 && col < m_cols && row >= 0 && row < m_rows;
}

std::optional<Cell> Board::HomeOf(int32_t tile) const
{
    // At most 32 x 32 cells: a look through them is cheaper than keeping an
    // index that every write to HomeTile would have to keep right.
    for (int32_t c = 0; c < m_cols; ++c)
        for (int32_t r = 0; r < m_rows; ++r)
            if (HomeTile[c][r] == tile)
                return Cell { c, r };
    return std::nullopt;
}

ChoiceOutcome Board::ChooseCell(int32_t col, int32_t row)
{
    if (IsTileInPlace(col, row))
        return {};

    ChoiceOutcome outcome;
    outcome.Repaint = true;
    if (col == SelCol && row == SelRow) {
        ClearSelection();
        return outcome;
    }

    if (SelCol < 0 || SelRow < 0) {
        SelCol = col;
        SelRow = row;
        return outcome;
    }

    std::swap(CellTile[col][row], CellTile[SelCol][SelRow]);
    if (IsTileInPlace(SelCol, SelRow))
        --Remaining;
    if (IsTileInPlace(col, row))
        --Remaining;
    outcome.Swapped = true;
    ClearSelection();
    outcome.Completed = Remaining == 0;
    return outcome;
}
