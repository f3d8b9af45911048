// SPDX-License-Identifier: GPL-3.0-or-later
#include "TImageList.h"

#include "Exception.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

namespace {

// Each image has one colour throughout, so reading back a single pixel is enough to tell which
// image was drawn there.
TBitmap Filled(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return TBitmap(image);
}

// A white background that none of the list's images use, so a pixel that is no longer white was
// painted by the list.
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

    // Both setters get the values already in force, so they must compare before they empty the
    // list.
    list.SetWidth(4);
    list.SetHeight(4);
    EXPECT_EQ(list.Count(), 2);

    // Only the height changes here, from 4 to 8, and that alone must drop both images.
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
    // Repaints the same bitmap after it was added. If the list shared its pixels instead of
    // copying them, position 0 would turn blue as well.
    scratch.CopyRect(Bounds(0, 0, 2, 2), Filled(2, qRgb(0, 0, 200)), Bounds(0, 0, 2, 2));
    EXPECT_EQ(list.Add(scratch), 1);

    QImage screen = Screen();
    TCanvas canvas(screen);
    // The 2-pixel images cover 1 to 2 and 5 to 6 on both axes, so (2, 2) and (6, 6) are their last
    // pixels, while (0, 0) and (3, 3) lie just outside the first one.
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
    // Position 1 held a red image before Clear. Drawing it now must leave (5, 5) white, which
    // shows that the old pixels cannot come back.
    list.Draw(canvas, 4, 4, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(screen.pixel(1, 1), qRgb(0, 0, 200));
    EXPECT_EQ(screen.pixel(5, 5), clWhite);
}

TEST(TImageList, drawingAPositionTheListDoesNotHoldDrawsNothing)
{
    TImageList list;
    // No size is set, so this relies on a new list taking 16 x 16 images. The black image is
    // larger than the 8 x 8 screen, so a wrong draw at the origin could not go unseen.
    list.Add(Filled(16, clBlack));
    QImage screen = Screen();
    TCanvas canvas(screen);

    // With one image held, only 0 is valid: -1 lies before it, 1 is the first position past the
    // end and 17 is far beyond.
    for (int32_t index : { -1, 1, 17 })
        list.Draw(canvas, 0, 0, index);

    EXPECT_EQ(screen, Screen());
}

TEST(TImageList, addingABitmapOfAnotherSizeFails)
{
    TImageList list;
    try {
        list.Add(Filled(8, clBlack));
        FAIL() << "an 8-pixel bitmap went into a 16-pixel list";
    } catch (EInvalidGraphic const& error) {
        EXPECT_STREQ(error.what(), "Invalid image size");
    }
    // The failed Add must leave the list as it was, with no half-added entry.
    EXPECT_EQ(list.Count(), 0);
}

TEST(TImageList, addingTilesCutsThePictureColumnByColumnFromEveryPixelFormat)
{
    // 3 x 2 tiles of 7 pixels: rows of 21 pixels, so 24-bit rows are widened
    // sixteen pixels at a time and then one by one. The picture is 20 x 13,
    // so the last column and row of tiles reach beyond it.
    constexpr int Tile = 7, Cols = 3, Rows = 2;
    QImage const picture = CoordinatePicture(20, 13);
    for (QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
             QImage::Format_RGB16, QImage::Format_Indexed8, QImage::Format_Mono }) {
        QImage const pixels = picture.convertToFormat(format);
        // The expected pixels come from the converted picture, not the original, because 16-bit,
        // indexed and mono formats lose colours that the list could not bring back.
        QImage const expected = pixels.convertToFormat(QImage::Format_RGB32);
        TImageList list;
        list.SetWidth(Tile);
        list.SetHeight(Tile);
        // One image goes in first, so AddTiles must return 1, the position of its first tile, and
        // not simply 0.
        list.Add(Filled(Tile, clWhite));

        ASSERT_EQ(list.AddTiles(TBitmap(pixels), Cols, Rows), 1);
        ASSERT_EQ(list.Count(), 1 + Cols * Rows);

        for (int col = 0; col < Cols; ++col) {
            for (int row = 0; row < Rows; ++row) {
                QImage screen(Tile, Tile, QImage::Format_RGB32);
                TCanvas canvas(screen);
                // Tiles are numbered down each column before moving right: column 2, row 1 is at 1
                // + 2 * 2 + 1 = 6, the last of the seven images.
                list.Draw(canvas, 0, 0, 1 + col * Rows + row);
                for (int y = 0; y < Tile; ++y) {
                    for (int x = 0; x < Tile; ++x) {
                        QPoint const at(col * Tile + x, row * Tile + y);
                        // Tile pixels beyond the picture must be black. In column 2 the pixel x =
                        // 6 maps to 2 * 7 + 6 = 20, one past the last picture column, 19.
                        QRgb const want = expected.rect().contains(at) ? expected.pixel(at) : qRgb(0, 0, 0);
                        ASSERT_EQ(screen.pixel(x, y), want) << "format " << format << ", tile " << col << "," << row << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}
