// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/KeyboardRoute.h"

#include "e2e/EndToEndFailure.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// Needs Cols above zero. With 3 columns, cell 5 is column 2, row 1.
int Col(BoardReading const& board) { return board.Current % board.Cols; }
int Row(BoardReading const& board) { return board.Current / board.Cols; }

// The bounds check keeps moves from wrapping: without it, Left from column 0 of row 1 would give
// the last cell of row 0.
int CellAt(BoardReading const& board, int col, int row)
{
    if (col < 0 || row < 0 || col >= board.Cols || row >= board.Rows)
        return -1;
    return row * board.Cols + col;
}

// The rule of a choice: a tile at home is left alone, the selected cell is let
// go, a first choice is selected, a second one swaps and lets go.
void Choose(BoardReading& board, int cell, bool& swapped)
{
    // Comes first, so passing over a tile at home also leaves an earlier selection standing.
    if (board.Home[cell] == cell)
        return;
    if (board.Selected == cell) {
        board.Selected = -1;
    } else if (board.Selected < 0) {
        board.Selected = cell;
    } else {
        // Both indexes are cells and the values are where their tiles belong: Home {1, 0} with
        // cell 0 selected and cell 1 chosen becomes {0, 1}.
        std::swap(board.Home[cell], board.Home[board.Selected]);
        board.Selected = -1;
        swapped = true;
    }
}

}

// Zero means the board is won, which is how ShortestWin knows its goal. Home {1, 0, 2} gives 2.
int BoardReading::Misplaced() const
{
    int misplaced = 0;
    for (std::size_t cell = 0; cell < Home.size(); ++cell)
        misplaced += Home[cell] != static_cast<int>(cell);
    return misplaced;
}

// ShortestWin stores positions in this list and tries the keys in its order, so the order decides
// which of several equally short routes is returned.
std::vector<GridKey> const& GridKeys()
{
    static std::vector<GridKey> const keys {
        { "Left", [](BoardReading const& b) { return CellAt(b, Col(b) - 1, Row(b)); } },
        { "Right", [](BoardReading const& b) { return CellAt(b, Col(b) + 1, Row(b)); } },
        { "Up", [](BoardReading const& b) { return CellAt(b, Col(b), Row(b) - 1); } },
        { "Down", [](BoardReading const& b) { return CellAt(b, Col(b), Row(b) + 1); } },
        { "Home", [](BoardReading const& b) { return CellAt(b, 0, Row(b)); } },
        { "End", [](BoardReading const& b) { return CellAt(b, b.Cols - 1, Row(b)); } },
        { "Prior", [](BoardReading const& b) { return CellAt(b, Col(b), 0); } },
        { "Next", [](BoardReading const& b) { return CellAt(b, Col(b), b.Rows - 1); } },
        { "ctrl+Home", [](BoardReading const& b) { return CellAt(b, 0, 0); } },
        { "ctrl+End", [](BoardReading const& b) { return CellAt(b, b.Cols - 1, b.Rows - 1); } },
    };
    return keys;
}

// Works on a copy and leaves `board` as it was. A key that leads off the board or back to the
// current cell, such as Home in column 0, chooses nothing, so it cannot toggle the selection.
KeyOutcome Press(BoardReading const& board, GridKey const& key)
{
    KeyOutcome outcome { board };
    int const target = key.Target(board);
    if (target < 0 || target == board.Current)
        return outcome;
    outcome.Moved = true;
    Choose(outcome.After, target, outcome.Swapped);
    outcome.After.Current = target;
    return outcome;
}

// For two cells in a row with Home {1, 0}, nothing selected and cell 0 current, the route is
// Right, Left: Right selects cell 1, Left swaps it with cell 0.
std::vector<GridKey> ShortestWin(BoardReading const& board)
{
    // Eight cells already allow 8! arrangements times 9 selection states times 8 current cells,
    // about 2.9 million readings.
    if (board.Cols * board.Rows > 8)
        throw EndToEndFailure("a board of more than eight cells is too large to search for the shortest win");
    // Breadth first from the board: each reading remembers the one it came
    // from and the key that led there.
    std::map<BoardReading, std::pair<BoardReading, std::size_t>> cameFrom;
    std::deque<BoardReading> open { board };
    // The start is its own predecessor, which keeps it from being queued again. Its key index is
    // never read, since the walk back stops there.
    cameFrom.emplace(board, std::pair(board, 0));
    std::vector<GridKey> const& keys = GridKeys();
    while (!open.empty()) {
        BoardReading const reading = open.front();
        open.pop_front();
        // Readings leave the queue in order of key count, so the first one won has a shortest
        // route. A board already home gives an empty route.
        if (reading.Misplaced() == 0) {
            std::vector<GridKey> route;
            for (BoardReading at = reading; !(at == board); at = cameFrom.at(at).first)
                route.push_back(keys[cameFrom.at(at).second]);
            std::reverse(route.begin(), route.end());
            return route;
        }
        for (std::size_t index = 0; index < keys.size(); ++index) {
            KeyOutcome const outcome = Press(reading, keys[index]);
            // emplace refuses a reading already known, so each is queued once and keeps its
            // earliest predecessor.
            if (outcome.Moved && cameFrom.emplace(outcome.After, std::pair(reading, index)).second)
                open.push_back(outcome.After);
        }
    }
    // Swaps only rearrange the values of Home, so a board such as {0, 0}, with two tiles for one
    // cell, ends here.
    throw EndToEndFailure("no keys bring this board home");
}
