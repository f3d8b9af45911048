// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/TileCutting.h"

#include "core/BoardSizing.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/testing/JpegFixtures.h"
#include "platform/testing/PictureFiles.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Expected values below are worked out from this size: a 1000 x 700 picture holds 1000 / 128 = 7
// whole columns and 700 / 128 = 5 whole rows, so 35 tiles.
constexpr int32_t TileSize = 128;

// The board of a 1000 x 700 picture with 128-pixel tiles on a 1024 x 768 screen.
BoardSizing ExampleSizing()
{
    BoardSizing sizing;
    sizing.TileSize = TileSize;
    sizing.SetPicture(1000, 700);
    sizing.UpdateBoardSize(1024, 768);
    return sizing;
}

// The game window's tile list as it stands when the window opens.
TImageList EmptyTileList()
{
    TImageList list;
    list.SetWidth(TileSize);
    list.SetHeight(TileSize);
    return list;
}

// Draws tile `id` alone onto an image of the list's tile size, so a test can compare it pixel by
// pixel. The result is Format_RGB32, and QImage equality needs equal formats, hence the
// conversions of the expected pictures.
QImage Tile(TImageList const& list, int32_t id)
{
    QImage image(list.Width(), list.Height(), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill makes the result repeatable even where Draw
    // leaves a pixel untouched.
    image.fill(0);
    TCanvas canvas(image);
    list.Draw(canvas, 0, 0, id);
    return image;
}

}

TEST(CutTiles, eachCellGetsTheTileOfItsOwnSquareOfThePicture)
{
    BoardSizing const sizing = ExampleSizing();
    // The loops and identifiers below are written for 7 x 5 cells, so another board size ends the
    // test here.
    ASSERT_EQ(sizing.BoardCols, 7);
    ASSERT_EQ(sizing.BoardRows, 5);
    // Decoded photographs arrive as 24-bit pixels.
    QImage const picture = CoordinatePicture(1000, 700).convertToFormat(QImage::Format_RGB888);
    TImageList list = EmptyTileList();
    Board board;

    CutTiles(TBitmap(picture), TileSize, sizing.BoardCols, sizing.BoardRows, list, board);

    EXPECT_EQ(list.Count(), 35);
    // Column 3, row 2 is tile 3 * 5 + 2 = 17, whose square starts at x = 3 * 128 = 384 and y = 2 *
    // 128 = 256.
    EXPECT_EQ(board.HomeTile[3][2], 17);
    EXPECT_EQ(Tile(list, 17), picture.copy(384, 256, 128, 128).convertToFormat(QImage::Format_RGB32));
    for (int32_t col = 0; col < 7; ++col) {
        for (int32_t row = 0; row < 5; ++row) {
            int32_t const id = board.HomeTile[col][row];
            // Identifiers run down each column before moving right: one row further adds 1, one
            // column further adds 5.
            EXPECT_EQ(id, col * 5 + row);
            EXPECT_EQ(board.CellTile[col][row], id);
            EXPECT_EQ(Tile(list, id), picture.copy(col * TileSize, row * TileSize, TileSize, TileSize).convertToFormat(QImage::Format_RGB32))
                << col << "," << row;
        }
    }
}

TEST(CutTiles, theMarginsBeyondTheBoardAppearInNoTile)
{
    QImage picture(1000, 700, QImage::Format_RGB32);
    picture.fill(clBlack);
    // The board covers x below 896 and y below 640. The 104 columns and 60 rows left over get a
    // colour the black board lacks, so a cut even one pixel too far shows.
    QRgb const margin = qRgb(255, 0, 255);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            if (x >= 7 * TileSize || y >= 5 * TileSize)
                picture.setPixel(x, y, margin);
    TImageList list = EmptyTileList();
    Board board;

    CutTiles(TBitmap(picture), TileSize, 7, 5, list, board);

    for (int32_t id = 0; id < list.Count(); ++id) {
        QImage const tile = Tile(list, id);
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x)
                ASSERT_NE(tile.pixel(x, y), margin) << "tile " << id << " at " << x << "," << y;
    }
}

TEST(CutTiles, twoGamesInARowEachStartFromIdentifierZero)
{
    TBitmap const picture(CoordinatePicture(1000, 700));
    TImageList list = EmptyTileList();
    Board board;
    CutTiles(picture, TileSize, 7, 5, list, board);

    // Closing the game window empties the list; the next game sizes it again.
    list.Clear();
    list.SetWidth(TileSize);
    list.SetHeight(TileSize);
    CutTiles(picture, TileSize, 7, 5, list, board);

    // A count of 70 would mean the first game's tiles were still there, and the first cell would
    // then hold 35. The last cell is 6 * 5 + 4 = 34.
    EXPECT_EQ(list.Count(), 35);
    EXPECT_EQ(board.HomeTile[0][0], 0);
    EXPECT_EQ(board.HomeTile[6][4], 34);
}

TEST(CutTiles, aBoardWithoutCellsAddsNothing)
{
    TBitmap const picture(CoordinatePicture(100, 70));
    struct Size {
        int32_t Cols, Rows;
    };
    for (Size size : { Size { 0, 5 }, Size { 7, 0 }, Size { 0, 0 } }) {
        TImageList list = EmptyTileList();
        Board board;
        // Cutting gives identifiers from 0 upwards, so -7 can only survive if neither array's
        // first cell was written.
        board.HomeTile[0][0] = board.CellTile[0][0] = -7;

        CutTiles(picture, TileSize, size.Cols, size.Rows, list, board);

        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(board.HomeTile[0][0], -7);
        EXPECT_EQ(board.CellTile[0][0], -7);
    }
}

// A photo loaded for the picture area stays compressed; its board is decoded
// alone when the tiles are cut, into the tiles a whole decode gives. The
// photo is turned by its orientation, so its board comes from the far corner
// of the stored picture.
TEST(CutTiles, aPhotoStillCompressedGivesTheTilesOfItsWholeDecode)
{
    PictureDir dir;
    // Stored as 700 x 1000, the photo becomes 1000 x 700 once its orientation is applied, which is
    // the picture size ExampleSizing expects.
    QByteArray const file = WithApp1(EncodeJpeg(CoordinatePicture(700, 1000), JpegKind::Baseline), ExifBlock(6, true));
    TJPEGImage jpegImage;
    jpegImage.LoadFromFile(dir.Write("photo.jpg", file));
    TBitmap compressed;
    jpegImage.AssignTo(compressed, { QSize(320, 240), QSize(1024, 768) });
    BoardSizing const sizing = ExampleSizing();
    ASSERT_EQ(sizing.BoardCols, 7);
    ASSERT_EQ(sizing.BoardRows, 5);
    TImageList list = EmptyTileList();
    Board board;

    CutTiles(compressed, TileSize, sizing.BoardCols, sizing.BoardRows, list, board);

    // The whole decode is requested only after the cut, so it cannot have supplied the pixels the
    // tiles were cut from.
    QImage const whole = TBitmap(compressed).Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), QSize(1000, 700));
    for (int32_t col = 0; col < sizing.BoardCols; ++col) {
        for (int32_t row = 0; row < sizing.BoardRows; ++row)
            EXPECT_EQ(Tile(list, board.HomeTile[col][row]), whole.copy(col * TileSize, row * TileSize, TileSize, TileSize)) << col << "," << row;
    }
}
