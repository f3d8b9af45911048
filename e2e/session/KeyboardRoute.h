// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <string>
#include <vector>

// A board as a player who cannot see it knows it from the cell names: where
// each cell's tile belongs, which cell is selected, which one is current.
// Cells are numbered row by row, as the board's table counts them.
struct BoardReading {
    int Cols = 0;
    int Rows = 0;
    // For each cell, the cell its tile belongs to.
    std::vector<int> Home;
    int Selected = -1;
    int Current = 0;

    int Misplaced() const;
    friend auto operator<=>(BoardReading const&, BoardReading const&) = default;
    friend bool operator==(BoardReading const&, BoardReading const&) = default;
};

// The keys that move the board's current cell, by their X key names.
struct GridKey {
    char const* Name;
    int (*Target)(BoardReading const& board); // the cell it moves to, or -1
};
std::vector<GridKey> const& GridKeys();

// What a key does to the board: every cell the current cell moves to is a
// choice, so a key can select, let go, or swap on its way.
struct KeyOutcome {
    BoardReading After;
    bool Moved = false;
    bool Swapped = false;
};
KeyOutcome Press(BoardReading const& board, GridKey const& key);

// The fewest keys that bring every tile home; throws EndToEndFailure for a
// board too large to search (more than eight cells).
std::vector<GridKey> ShortestWin(BoardReading const& board);
