// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardSizing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the board arithmetic on plain numbers, without a window or a picture file. Each case
// works on a new BoardSizing, so no result carries over from the case before.
TEST(ChooseTileSize, positionsGiveSixteenTimesAPowerOfTwoAndOthersKeepTheSize)
{
    struct Case {
        int32_t Position;
        int32_t Expected;
    };
    for (Case c : std::vector<Case> { { 0, 16 }, { 1, 32 }, { 2, 64 }, { 3, 128 }, { -1, 128 }, { 4, 128 } }) {
        BoardSizing sizing;
        // Starting from 128 instead of the default 64 makes position 2 prove that it writes the
        // size, and shows that -1 and 4 keep a size that was chosen earlier.
        sizing.TileSize = 128;
        EXPECT_EQ(sizing.ChooseTileSize(c.Position), c.Position >= 0 && c.Position <= 3);
        EXPECT_EQ(sizing.TileSize, c.Expected) << "position " << c.Position;
    }
}

// The cases fill these fields by position: five inputs first, then the four expected results.
struct SizingCase {
    int32_t PictureWidth, PictureHeight, TileSize, ScreenWidth, ScreenHeight;
    int32_t MaxCols, MaxRows, BoardCols, BoardRows;
};

TEST(UpdateBoardSize, takesWholeTilesCappedByScreenAndByThirtyTwo)
{
    // In the second case 1280 / 16 = 80 and 800 / 16 = 50 columns both come down to 32. In the
    // third, 50 / 64 leaves no row, yet the update still returns true: a board without cells is a
    // valid result. In the fifth the screen's 8 x 6 cuts down the picture's 39 x 39.
    std::vector<SizingCase> const cases {
        { 800, 600, 64, 1024, 768, 16, 12, 12, 9 },
        { 800, 600, 16, 1280, 1024, 32, 32, 32, 32 },
        { 100, 50, 64, 1024, 768, 16, 12, 1, 0 },
        { 1000, 700, 128, 1024, 768, 8, 6, 7, 5 },
        { 5000, 5000, 128, 1024, 768, 8, 6, 8, 6 },
        { 10, 10, 16, 1024, 768, 32, 32, 0, 0 },
    };
    for (SizingCase const& c : cases) {
        BoardSizing sizing;
        sizing.SetPicture(c.PictureWidth, c.PictureHeight);
        sizing.TileSize = c.TileSize;

        EXPECT_TRUE(sizing.UpdateBoardSize(c.ScreenWidth, c.ScreenHeight));

        std::string const where = std::to_string(c.PictureWidth) + " by " + std::to_string(c.PictureHeight) + " at "
            + std::to_string(c.TileSize);
        EXPECT_EQ(sizing.MaxCols, c.MaxCols) << where;
        EXPECT_EQ(sizing.MaxRows, c.MaxRows) << where;
        EXPECT_EQ(sizing.BoardCols, c.BoardCols) << where;
        EXPECT_EQ(sizing.BoardRows, c.BoardRows) << where;
    }
}

TEST(UpdateBoardSize, withoutAPictureChangesNothing)
{
    BoardSizing sizing;
    // Choosing a size needs no picture, so 16 must survive the refused update below.
    sizing.ChooseTileSize(0);
    BoardSizing const before = sizing;

    EXPECT_FALSE(sizing.UpdateBoardSize(1024, 768));

    EXPECT_EQ(sizing.TileSize, 16);
    EXPECT_EQ(sizing.BoardCols, before.BoardCols);
    EXPECT_EQ(sizing.BoardRows, before.BoardRows);
    EXPECT_EQ(sizing.MaxCols, before.MaxCols);
}
