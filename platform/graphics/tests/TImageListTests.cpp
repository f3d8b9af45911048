// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TImageList.h"

#include "platform/graphics/Exception.h"
#include "platform/testing/PictureFiles.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Tests the image list: its positions, its copies of the pixels, its size rules and the cutting of
// a picture into tiles. Images go in through Add or AddTiles, and since the tests read results
// through Draw, they paint positions onto a screen image and compare its pixels. The image size
// has to be set before images are added, because a change of size empties the list.
TBitmap Filled(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return TBitmap(image);
}

QImage Screen()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(clWhite);
    return image;
}

}

TEST(TImageList, changingTheImageSizeEmptiesTheListAndKeepingItDoesNot)
{
    TImageList list;
    list.SetWidth(4);
    list.SetHeight(4);
    list.Add(Filled(4, clBlack));
    list.Add(Filled(4, clBlack));

    // Setting the sizes already in force must not count as a change; below, a new height alone is
    // enough to empty the list.
    list.SetWidth(4);
    list.SetHeight(4);
    EXPECT_EQ(list.Count(), 2);

    list.SetHeight(8);
    EXPECT_EQ(list.Count(), 0);
}

TEST(TImageList, addReturnsPositionsFromZeroAndKeepsCopiesOfThePixels)
{
    TImageList list;
    list.SetWidth(2);
    list.SetHeight(2);
    TBitmap scratch = Filled(2, qRgb(200, 0, 0));
    EXPECT_EQ(list.Add(scratch), 0);
    // Overwrites the bitmap already added. If the list shared its pixels, position 0 would now
    // draw blue instead of red.
    scratch.CopyRect(Bounds(0, 0, 2, 2), Filled(2, qRgb(0, 0, 200)), Bounds(0, 0, 2, 2));
    EXPECT_EQ(list.Add(scratch), 1);

    QImage screen = Screen();
    TCanvas canvas(screen);
    // A 2 x 2 image drawn at (1, 1) covers pixels 1 and 2, so (0, 0) and (3, 3) check that nothing
    // spills over on either side.
    list.Draw(canvas, 1, 1, 0);
    list.Draw(canvas, 5, 5, 1);

    EXPECT_EQ(screen.pixel(0, 0), clWhite);
    EXPECT_EQ(screen.pixel(2, 2), qRgb(200, 0, 0));
    EXPECT_EQ(screen.pixel(3, 3), clWhite);
    EXPECT_EQ(screen.pixel(6, 6), qRgb(0, 0, 200));
}

TEST(TImageList, anEmptiedListTakesNewImagesFromPositionZeroAndForgetsTheOldOnes)
{
    TImageList list;
    list.SetWidth(2);
    list.SetHeight(2);
    list.Add(Filled(2, qRgb(200, 0, 0)));
    list.Add(Filled(2, qRgb(200, 0, 0)));
    list.Clear();

    EXPECT_EQ(list.Add(Filled(2, qRgb(0, 0, 200))), 0);

    QImage screen = Screen();
    TCanvas canvas(screen);
    list.Draw(canvas, 0, 0, 0);
    // Position 1 held a red image before Clear. Drawing it now must leave the screen white,
    // although position 0 is in use again.
    list.Draw(canvas, 4, 4, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(screen.pixel(1, 1), qRgb(0, 0, 200));
    EXPECT_EQ(screen.pixel(5, 5), clWhite);
}

TEST(TImageList, drawingAPositionTheListDoesNotHoldDrawsNothing)
{
    TImageList list;
    list.Add(Filled(16, clBlack));
    QImage screen = Screen();
    TCanvas canvas(screen);

    // One image is held, so -1 lies before the list, 1 is the first position past its end and 17
    // is well beyond.
    for (int32_t index : { -1, 1, 17 })
        list.Draw(canvas, 0, 0, index);

    EXPECT_EQ(screen, Screen());
}

TEST(TImageList, addingABitmapOfAnotherSizeFails)
{
    TImageList list;
    try {
        list.Add(Filled(8, clBlack));
        // FAIL leaves the test at once, so the count below is checked just when Add has thrown.
        // The list here has its default size of 16.
        FAIL() << "an 8-pixel bitmap went into a 16-pixel list";
    } catch (EInvalidGraphic const& error) {
        EXPECT_STREQ(error.what(), "Invalid image size");
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST(TImageList, addingTilesCutsThePictureColumnByColumnFromEveryPixelFormat)
{
    // 13 x 2 tiles of 7 pixels: rows of 91 pixels, 364 bytes apart, so the
    // rows start at every alignment and are copied partly pixel by pixel,
    // partly in vector steps of 32 and 16 pixels. The picture is 90 x 13, so
    // the last column and row of tiles reach beyond it.
    constexpr int Tile = 7, Cols = 13, Rows = 2;
    QImage const picture = CoordinatePicture(90, 13);
    for (QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
             QImage::Format_RGB16, QImage::Format_Indexed8, QImage::Format_Mono }) {
        QImage const pixels = picture.convertToFormat(format);
        // The reference is made from the converted pixels, so colours lost in the conversion are
        // not taken for errors of the cutting.
        QImage const expected = pixels.convertToFormat(QImage::Format_RGB32);
        TImageList list;
        list.SetWidth(Tile);
        list.SetHeight(Tile);
        // An image already in the list makes the tiles start at position 1, which shows that
        // AddTiles appends and returns the position of its first tile.
        list.Add(Filled(Tile, clWhite));

        ASSERT_EQ(list.AddTiles(TBitmap(pixels), Cols, Rows), 1);
        ASSERT_EQ(list.Count(), 1 + Cols * Rows);

        for (int col = 0; col < Cols; ++col) {
            for (int row = 0; row < Rows; ++row) {
                // The image starts with undefined pixels, so Draw has to write the whole tile,
                // including the black part beyond the picture.
                QImage screen(Tile, Tile, QImage::Format_RGB32);
                TCanvas canvas(screen);
                // Tiles are numbered down a column first: column 2, row 1 is at 1 + 2 * 2 + 1 = 6.
                list.Draw(canvas, 0, 0, 1 + col * Rows + row);
                for (int y = 0; y < Tile; ++y) {
                    for (int x = 0; x < Tile; ++x) {
                        QPoint const at(col * Tile + x, row * Tile + y);
                        // The last column would need x = 90 and the last row y = 13, both just
                        // outside the 90 x 13 picture; such pixels must come out black.
                        QRgb const want = expected.rect().contains(at) ? expected.pixel(at) : qRgb(0, 0, 0);
                        ASSERT_EQ(screen.pixel(x, y), want) << "format " << format << ", tile " << col << "," << row << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(TImageList, aBoardOfManyMegabytesIsCutExactlyAsASmallOne)
{
    // 32 x 16 tiles of 64 pixels are 8 MiB of tiles, which are written past
    // the cache; a small board's are not. Both must hold the same pixels.
    constexpr int Tile = 64;
    // The picture is 5 pixels wider and 3 higher than the larger board, so the cutting has to
    // ignore the remainder and step by the picture's own row length.
    QImage const picture = CoordinatePicture(32 * Tile + 5, 16 * Tile + 3);
    for (QImage::Format format : { QImage::Format_RGB32, QImage::Format_RGB888 }) {
        QImage const pixels = picture.convertToFormat(format);
        // The small board is 3 x 2 tiles, 96 KiB, cut from the top left corner of the same
        // picture.
        for (auto const& [cols, rows] : { std::pair { 32, 16 }, std::pair { 3, 2 } }) {
            TImageList list;
            list.SetWidth(Tile);
            list.SetHeight(Tile);
            ASSERT_EQ(list.AddTiles(TBitmap(pixels), cols, rows), 0);

            QImage board(cols * Tile, rows * Tile, QImage::Format_RGB32);
            TCanvas canvas(board);
            for (int col = 0; col < cols; ++col) {
                for (int row = 0; row < rows; ++row)
                    list.Draw(canvas, col * Tile, row * Tile, col * rows + row);
            }
            // Both formats hold 8 bits per colour, so the board can be compared with the original
            // picture without allowing for loss.
            EXPECT_EQ(board, picture.copy(0, 0, cols * Tile, rows * Tile)) << "format " << format << ", " << cols << " x " << rows << " tiles";
        }
    }
}
