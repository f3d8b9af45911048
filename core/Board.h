// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"

#include <array>
#include <cstdint>
#include <optional>

class RandomSource;

// The largest board in either direction; the cell tables are sized by it.
inline constexpr int32_t MaxBoardSide = 32;

// What the game window must do after the player has chosen a cell.
struct ChoiceOutcome {
    bool Repaint = false;
    // Two cells exchanged their tiles: the count is to be shown again, even
    // when neither tile went home and it stayed the same.
    bool Swapped = false;
    bool Completed = false; // the choice finished the picture
};

// The state of one game. Cells are indexed [column][row]; a table entry holds a
// tile identifier, the tile's position in the game window's tile list. Only the
// cells with column < boardCols and row < boardRows belong to the current game;
// the entries outside keep whatever earlier games left there.
//
// Invariant during a game: CellTile over the board is a rearrangement of
// HomeTile, and Remaining counts the board cells whose tile is not at home.
class Board {
public:
    using Table = std::array<std::array<int32_t, MaxBoardSide>, MaxBoardSide>;

    Table CellTile {}; // the tile now lying in each cell
    Table HomeTile {}; // the tile that belongs in each cell
    int32_t SelCol = -1; // -1 when nothing is selected
    int32_t SelRow = -1;
    int32_t Remaining = 0;

    // Compares identifiers, never pixels: two tiles that look alike are still
    // different tiles, each with its own home. 0 <= col, row < MaxBoardSide.
    bool IsTileInPlace(int32_t col, int32_t row) const;

    // The tile cut from cell (col, row) belongs there and starts there.
    void PlaceHome(int32_t col, int32_t row, int32_t tileId);

    // Reseeds `random`, then makes boardCols * boardRows + 1 random swaps of
    // CellTile entries, drawing c1, r1, c2, r2 for each. HomeTile is never
    // touched. A board with no cells draws nothing and touches nothing.
    void ShuffleBoard(int32_t boardCols, int32_t boardRows, RandomSource& random);

    // Recomputes Remaining over the board's cells.
    void CountMisplaced(int32_t boardCols, int32_t boardRows);

    void ClearSelection();

    // Ends the game dealt last: until the next deal the board has no cells
    // (IsOnBoard is false everywhere), nothing is selected and Remaining is 0.
    // The tables keep their entries.
    void Clear();

    // Starts a new game on the first boardCols x boardRows cells, whose home
    // tiles have just been placed: shuffles, counts the misplaced cells and
    // clears the selection, in that order.
    void Deal(int32_t boardCols, int32_t boardRows, RandomSource& random);

    // The board of the game dealt last; no cells before the first deal.
    int32_t Cols() const { return m_cols; }
    int32_t Rows() const { return m_rows; }
    bool IsOnBoard(int32_t col, int32_t row) const;

    // The cell `tile` belongs in: the cell of the dealt board whose HomeTile
    // holds it. It follows home placement alone, whatever order the tiles were
    // cut in. Nothing for a tile without a home there, which no tile of a game
    // in progress is.
    std::optional<Cell> HomeOf(int32_t tile) const;

    // The player chose cell (col, row) of the board: select it, deselect it or
    // swap it with the selected cell. In-place cells cannot be chosen, so a swap
    // never takes a tile away from home and Remaining never grows.
    ChoiceOutcome ChooseCell(int32_t col, int32_t row);

private:
    int32_t m_cols = 0;
    int32_t m_rows = 0;
};
