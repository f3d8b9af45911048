// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Board.h"
#include "core/ClockRandomSource.h"
#include "core/testing/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace {

// Home placement as tile cutting does it: columns outer, rows inner, so the
// tile of cell (c, r) gets identifier c * rows + r.
void PlaceHomeTiles(Board& board, int32_t cols, int32_t rows)
{
    // Identifiers run on from 0 without gaps: on a 4 x 3 board cell (1, 2) gets 1 * 3 + 2 = 5.
    // PlaceHome writes both tables, so the board starts solved.
    int32_t id = 0;
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            board.PlaceHome(c, r, id++);
}

// Reads the cells in the order PlaceHomeTiles numbers them, so an unshuffled table gives 0, 1, 2
// and so on, and two equal results mean the same tile in every cell.
std::vector<int32_t> TilesOnBoard(Board::Table const& table, int32_t cols, int32_t rows)
{
    std::vector<int32_t> tiles;
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            tiles.push_back(table[c][r]);
    return tiles;
}

// The tiles of a 6 x 5 board dealt with `random`, as they lie after the shuffle.
std::vector<int32_t> DealtTiles(RandomSource& random)
{
    Board board;
    PlaceHomeTiles(board, 6, 5);
    board.Deal(6, 5, random);
    return TilesOnBoard(board.CellTile, 6, 5);
}

}

TEST(ShuffleBoard, reseedsOnceThenDrawsColumnRowColumnRowForCellsPlusOneSwaps)
{
    Board board;
    PlaceHomeTiles(board, 4, 3);
    // 13 swaps; the first exchanges (1, 2) with (3, 0), the second (0, 1) with
    // itself, every later one (0, 0) with itself.
    ScriptedRandomSource random({ 1, 2, 3, 0, 0, 1, 0, 1 });

    board.ShuffleBoard(4, 3, random);

    EXPECT_EQ(random.ReseedCount, 1);
    // The sides differ so that a column request can be told from a row request; 13 swaps of four
    // draws make 52 requests.
    std::vector<int32_t> expectedRanges;
    for (int swap = 0; swap < 13; ++swap)
        expectedRanges.insert(expectedRanges.end(), { 4, 3, 4, 3 });
    EXPECT_EQ(random.RequestedRanges, expectedRanges);

    // Tiles 9 and 5 have changed places, while the home of cell (1, 2) is still 5.
    EXPECT_EQ(board.CellTile[1][2], 3 * 3 + 0);
    EXPECT_EQ(board.CellTile[3][0], 1 * 3 + 2);
    EXPECT_EQ(board.HomeTile[1][2], 1 * 3 + 2);
    // ShuffleBoard leaves Remaining alone, so the count has to be asked for here; Deal does both.
    board.CountMisplaced(4, 3);
    EXPECT_EQ(board.Remaining, 2);
}

TEST(ShuffleBoard, oneCellBoardSwapsTheCellWithItselfAndStartsSolved)
{
    Board board;
    board.PlaceHome(0, 0, 0);
    ScriptedRandomSource random;

    board.Deal(1, 1, random);

    // One cell gives 1 * 1 + 1 = 2 swaps, so eight draws, each from a range that holds only 0.
    EXPECT_EQ(random.RequestedRanges, (std::vector<int32_t> { 1, 1, 1, 1, 1, 1, 1, 1 }));
    EXPECT_EQ(board.Remaining, 0);
}

TEST(ShuffleBoard, boardWithoutCellsDrawsNothingAndTouchesNothing)
{
    // A side of 0 in either direction is enough to empty the board, even beside the largest side
    // allowed.
    for (auto [cols, rows] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 5 }, { 32, 0 } }) {
        Board board;
        // A value unlike the zeros around it, so that moving this entry would show in the
        // comparison.
        board.CellTile[0][0] = 7;
        Board const before = board;
        ScriptedRandomSource random;

        board.ShuffleBoard(cols, rows, random);
        board.CountMisplaced(cols, rows);

        EXPECT_TRUE(random.RequestedRanges.empty()) << cols << "x" << rows;
        EXPECT_EQ(board.CellTile, before.CellTile);
        EXPECT_EQ(board.Remaining, 0);
    }
}

TEST(ShuffleBoard, largestBoardRearrangesEveryIdentifierAndLeavesHomesAlone)
{
    Board board;
    PlaceHomeTiles(board, 32, 32);
    Board::Table const homes = board.HomeTile;
    std::vector<int32_t> expected(32 * 32);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(TilesOnBoard(board.HomeTile, 32, 32), expected);

    // The seed is the real time, so the board differs from run to run and the checks below cannot
    // name particular cells.
    ClockRandomSource random;
    board.Deal(32, 32, random);

    EXPECT_EQ(board.HomeTile, homes);
    std::vector<int32_t> shuffled = TilesOnBoard(board.CellTile, 32, 32);
    // Sorting drops the positions: equality with 0 to 1023 then means that no identifier was lost
    // or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, expected);
    int32_t misplaced = 0;
    for (int32_t c = 0; c < 32; ++c)
        for (int32_t r = 0; r < 32; ++r)
            misplaced += board.IsTileInPlace(c, r) ? 0 : 1;
    EXPECT_EQ(board.Remaining, misplaced);
    // This rests on chance, not on a rule: 1025 random swaps could bring all the tiles home, but
    // practically never do.
    EXPECT_GT(board.Remaining, 0);
}

TEST(Deal, newGameOverwritesOnlyTheNewBoardsEntriesAndStartsWithoutSelection)
{
    Board board;
    PlaceHomeTiles(board, 3, 3);
    // Marks a cell that is on the 3 x 3 board but outside the 2 x 2 one dealt next.
    board.CellTile[2][2] = 99;
    board.SelCol = 2;
    board.SelRow = 1;
    PlaceHomeTiles(board, 2, 2);
    // With no script each draw is 0, so the five swaps exchange (0, 0) with itself and the new
    // board stays solved.
    ScriptedRandomSource random;

    board.Deal(2, 2, random);

    EXPECT_EQ(board.CellTile[2][2], 99);
    EXPECT_EQ(board.Remaining, 0);
    EXPECT_EQ(board.SelCol, -1);
    EXPECT_EQ(board.SelRow, -1);
}

TEST(HomeOf, answersFromTheHomeTilesWhateverOrderTheTilesWerePlacedIn)
{
    // A 3 x 2 board numbered row by row, not column by column as cutting does.
    Board board;
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c)
            board.PlaceHome(c, r, r * 3 + c);
    // A home left over from a larger earlier game lies outside the new board.
    board.HomeTile[4][4] = 42;
    // The first of the seven swaps exchanges (0, 0) with (2, 1), which brings tile 1 * 3 + 2 = 5
    // to the top-left; the rest draw zeros and change nothing.
    ScriptedRandomSource random({ 0, 0, 2, 1 });
    EXPECT_FALSE(board.IsOnBoard(0, 0)) << "no board before the first deal";

    board.Deal(3, 2, random);

    EXPECT_EQ(board.CellTile[0][0], 5);
    EXPECT_EQ(board.HomeOf(board.CellTile[0][0]), (Cell { 2, 1 }));
    EXPECT_EQ(board.HomeOf(1), (Cell { 1, 0 }));
    EXPECT_EQ(board.HomeOf(3), (Cell { 0, 1 }));
    // The search stops at the dealt 3 x 2 cells, so the 42 at (4, 4) is not found.
    EXPECT_EQ(board.HomeOf(42), std::nullopt);
    EXPECT_EQ(board.HomeOf(-1), std::nullopt);
    EXPECT_TRUE(board.IsOnBoard(2, 1));
    // One cell just past each of the four edges.
    for (Cell const beyond : { Cell { 3, 0 }, Cell { 0, 2 }, Cell { -1, 0 }, Cell { 0, -1 } })
        EXPECT_FALSE(board.IsOnBoard(beyond.Col, beyond.Row)) << beyond.Col << "," << beyond.Row;
}

TEST(ClockRandomSource, drawsStayInsideTheRequestedRange)
{
    ClockRandomSource random;
    random.Reseed();
    // From the narrowest range, where only 0 is allowed, to the 32 of the largest board side.
    for (int32_t n : { 1, 2, 7, 32 }) {
        for (int i = 0; i < 200; ++i) {
            int32_t const value = random.Next(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
        }
    }
}

// Each game's board depends on the moment it starts: a game dealt at the same
// millisecond repeats the board, any other moment deals another.
TEST(ClockRandomSource, dealsTheBoardOfTheMomentEachGameStarts)
{
    int64_t now = 1'750'000'000'000;
    // The clock reads `now` by reference, so each change below reaches the next Reseed.
    ClockRandomSource random([&now] { return now; });

    std::vector<int32_t> const first = DealtTiles(random);
    // The generator is the same object and has already been drawn from: the boards match only
    // because Deal reseeds it.
    std::vector<int32_t> const atTheSameMoment = DealtTiles(random);
    now += 1;
    std::vector<int32_t> const aMillisecondLater = DealtTiles(random);
    now += 60 * 60 * 1000;
    std::vector<int32_t> const anHourLater = DealtTiles(random);

    EXPECT_EQ(atTheSameMoment, first);
    // The moments are fixed numbers, so with a given standard library these boards are the same in
    // every run.
    EXPECT_NE(aMillisecondLater, first);
    EXPECT_NE(anHourLater, first);
    EXPECT_NE(anHourLater, aMillisecondLater);
}

TEST(ClockRandomSource, readsTheTimeOfDayInMilliseconds)
{
    int64_t const seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();

    // The minute of tolerance allows for time passing between the two readings, while a clock in
    // another unit would miss by far more.
    EXPECT_NEAR(ClockRandomSource::WallClockMilliseconds() / 1000, seconds, 60);
}
