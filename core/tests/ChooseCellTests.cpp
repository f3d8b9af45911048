// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Board.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A 2 x 2 board whose home tiles are 0 (0,0), 1 (0,1), 2 (1,0), 3 (1,1): the
// identifiers tile cutting gives. Cells are listed column by column.
using Cells = std::array<int32_t, 4>;
// No board column or row is -1, so the pair stands for "nothing selected" both before and after a
// choice.
Cell const NoSelection { -1, -1 };

// The selection is written straight into the board instead of being made by a first choice, so a
// case in the table exercises exactly one ChooseCell call.
Board MakeBoard(Cells cells, Cell selection)
{
    Board board;
    for (int32_t i = 0; i < 4; ++i) {
        // The index runs down a column first: i = 2 gives column 1, row 0. CellsOf must list the
        // cells in the same order, or Before and After would not compare.
        board.HomeTile[i / 2][i % 2] = i;
        board.CellTile[i / 2][i % 2] = cells[i];
    }
    // The count depends on the tiles, so it is taken only after all four are laid. { 0, 1, 3, 2 }
    // has its last two tiles exchanged and counts 2.
    board.CountMisplaced(2, 2);
    board.SelCol = selection.Col;
    board.SelRow = selection.Row;
    return board;
}

Cells CellsOf(Board const& board)
{
    return { board.CellTile[0][0], board.CellTile[0][1], board.CellTile[1][0], board.CellTile[1][1] };
}

struct ChoiceCase {
    char const* Name;
    Cells Before;
    Cell Selection;
    Cell Choice;
    Cells After;
    Cell SelectionAfter;
    int32_t RemainingAfter;
    bool Repaint;
    bool Swapped;
    bool Completed;
};

// The initialisers are positional and follow the field order of ChoiceCase. In the case that sends
// one tile home, { 1, 2, 0, 3 } has three misplaced tiles; exchanging (0,0) and (1,0) gives { 0,
// 2, 1, 3 }, where only tile 0 has come home, so 2 remain.
std::vector<ChoiceCase> const ChoiceCases {
    { "inPlaceCellWithNothingSelectedDoesNothing",
        { 0, 1, 3, 2 }, NoSelection, { 0, 0 }, { 0, 1, 3, 2 }, NoSelection, 2, false, false, false },
    { "inPlaceCellLeavesTheSelectionAndCount",
        { 0, 1, 3, 2 }, { 1, 0 }, { 0, 1 }, { 0, 1, 3, 2 }, { 1, 0 }, 2, false, false, false },
    { "misplacedCellBecomesTheSelection",
        { 0, 1, 3, 2 }, NoSelection, { 1, 1 }, { 0, 1, 3, 2 }, { 1, 1 }, 2, true, false, false },
    { "selectedCellChosenAgainIsDeselectedWithoutSwap",
        { 0, 1, 3, 2 }, { 1, 0 }, { 1, 0 }, { 0, 1, 3, 2 }, NoSelection, 2, true, false, false },
    { "swapSendingBothHomeLowersTheCountByTwoAndCompletes",
        { 0, 1, 3, 2 }, { 1, 0 }, { 1, 1 }, { 0, 1, 2, 3 }, NoSelection, 0, true, true, true },
    { "swapSendingOneHomeLowersTheCountByOne",
        { 1, 2, 0, 3 }, { 0, 0 }, { 1, 0 }, { 0, 2, 1, 3 }, NoSelection, 2, true, true, false },
    { "swapSendingNeitherHomeStillShowsTheUnchangedCount",
        { 1, 0, 3, 2 }, { 0, 0 }, { 1, 0 }, { 3, 0, 1, 2 }, NoSelection, 4, true, true, false },
    // Tiles that look the same are still different tiles: only identifiers count.
    { "swapCompletesOnlyWhenEveryIdentifierIsHome",
        { 1, 0, 3, 2 }, { 0, 0 }, { 0, 1 }, { 0, 1, 3, 2 }, NoSelection, 2, true, true, false },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase.
void PrintTo(ChoiceCase const& c, std::ostream* out) { *out << c.Name; }

class ChooseCell : public testing::TestWithParam<ChoiceCase> { };

}

TEST_P(ChooseCell, followsTheFirstMatchingRule)
{
    ChoiceCase const& c = GetParam();
    Board board = MakeBoard(c.Before, c.Selection);

    ChoiceOutcome const outcome = board.ChooseCell(c.Choice.Col, c.Choice.Row);

    EXPECT_EQ(CellsOf(board), c.After);
    EXPECT_EQ(board.SelCol, c.SelectionAfter.Col);
    EXPECT_EQ(board.SelRow, c.SelectionAfter.Row);
    EXPECT_EQ(board.Remaining, c.RemainingAfter);
    EXPECT_EQ(outcome.Repaint, c.Repaint);
    EXPECT_EQ(outcome.Swapped, c.Swapped);
    EXPECT_EQ(outcome.Completed, c.Completed);
}

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ChooseCell, testing::ValuesIn(ChoiceCases),
    [](auto const& testInfo) { return std::string(testInfo.param.Name); });

TEST(ChooseCellGame, announcesCompletionOnceAndThenIgnoresEveryChoice)
{
    Board board = MakeBoard({ 3, 2, 1, 0 }, NoSelection);
    ASSERT_EQ(board.Remaining, 4);
    // The first pair of clicks exchanges tiles 3 and 0, the second pair 2 and 1, so the fourth
    // click completes the board. The last two clicks fall on a solved board and must change
    // nothing.
    std::vector<Cell> const clicks { { 0, 0 }, { 1, 1 }, { 0, 1 }, { 1, 0 }, { 0, 0 }, { 1, 1 } };

    int completions = 0;
    for (Cell click : clicks)
        completions += board.ChooseCell(click.Col, click.Row).Completed ? 1 : 0;

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(board.Remaining, 0);
    EXPECT_EQ(board.SelCol, -1);
}

TEST(ChooseCellGame, boardThatStartsSolvedNeverAnnouncesCompletion)
{
    Board board = MakeBoard({ 0, 1, 2, 3 }, NoSelection);
    for (int32_t i = 0; i < 4; ++i) {
        ChoiceOutcome const outcome = board.ChooseCell(i / 2, i % 2);
        EXPECT_FALSE(outcome.Repaint);
        EXPECT_FALSE(outcome.Completed);
    }
}
