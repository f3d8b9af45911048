// SPDX-License-Identifier: GPL-3.0-or-later
// A picture with transparency looks the same in the start window's picture
// area and in the tiles the game cuts from it: laid over the window's face
// colour in both.

#include "picture/TileCutting.h"
#include "platform/graphics/OverFace.h"
#include "platform/testing/PictureFiles.h"
#include "ui/tests/StartWindowFixture.h"

namespace {

class PictureWithTransparency : public StartWindow {
protected:
    // The start window's picture area as the player sees it.
    static QImage Preview() { return StartForm->SelectedImage->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The tiles cut from the start window's picture, put back at their home
    // cells as one picture of the board's size.
    static QImage TilesAtHome(int32_t tileSize)
    {
        TBitmap const& picture = StartForm->SelectedImage->Picture().Bitmap();
        int32_t const cols = picture.Width() / tileSize, rows = picture.Height() / tileSize;
        TImageList tiles;
        tiles.SetWidth(tileSize);
        tiles.SetHeight(tileSize);
        Board board;
        CutTiles(picture, tileSize, cols, rows, tiles, board);
        QImage boardPicture(cols * tileSize, rows * tileSize, QImage::Format_RGB32);
        TCanvas canvas(boardPicture);
        for (int32_t c = 0; c < cols; ++c) {
            for (int32_t r = 0; r < rows; ++r)
                tiles.Draw(canvas, c * tileSize, r * tileSize, board.HomeTile[c][r]);
        }
        return boardPicture;
    }
};

// Four flat quarters: transparent (over a red the file stores), half
// transparent blue, a quarter opaque green, and opaque white.
constexpr std::array<QRgb, 4> Quarters { qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 128), qRgba(0, 255, 0, 64), qRgba(255, 255, 255, 255) };

QImage QuarteredPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, Quarters[(x * 2 / size.width()) + 2 * (y * 2 / size.height())]);
    }
    return picture;
}

TEST_F(PictureWithTransparency, ofThePictureAreasSizeShowsEveryPixelInThePreviewAsInTheTiles)
{
    QSize const area = StartForm->SelectedImage->size();
    QImage picture = QuarteredPicture(area);
    // A soft edge too, where every alpha value occurs.
    for (int x = 0; x < area.width(); ++x)
        picture.setPixel(x, 0, qRgba(x & 0xFF, 255 - (x & 0xFF), 40, x & 0xFF));
    StartForm->SelectedImage->Picture().Assign(TBitmap(picture));

    QImage const preview = Preview();
    QImage const tiles = TilesAtHome(16);

    ASSERT_EQ(tiles.size(), area) << "the board covers the whole picture";
    EXPECT_EQ(preview, tiles);
    EXPECT_EQ(tiles.pixel(0, area.height() - 1), OverFace(Quarters[2], clBtnFace()));
    EXPECT_EQ(tiles.pixel(1, 1), clBtnFace()) << "transparent pixels show the face colour, not the colour stored under them";
}

TEST_F(PictureWithTransparency, thatIsAnIconShowsEachFlatAreaInThePreviewAsInTheTiles)
{
    QImage const icon = QuarteredPicture(QSize(64, 64));
    PictureDir directory;
    std::string const path = directory.Write("quarters.ico", QtPictureFile(icon, "ico"));
    StartForm->SelectedImage->Picture().LoadFromFile(path);
    ASSERT_TRUE(StartForm->SelectedImage->Picture().Graphic()->ToImage().hasAlphaChannel()) << "the icon keeps its transparency";

    QImage const preview = Preview();
    QImage const tiles = TilesAtHome(16);

    for (int quarter = 0; quarter < 4; ++quarter) {
        int const column = quarter % 2, row = quarter / 2;
        QRgb const expected = OverFace(Quarters[static_cast<std::size_t>(quarter)], clBtnFace());
        QPoint const inPreview((2 * column + 1) * preview.width() / 4, (2 * row + 1) * preview.height() / 4);
        QPoint const inTiles((2 * column + 1) * 16, (2 * row + 1) * 16);
        EXPECT_EQ(preview.pixel(inPreview), expected) << "quarter " << quarter;
        EXPECT_EQ(tiles.pixel(inTiles), expected) << "quarter " << quarter;
    }
}

// A 24-bit icon's transparency is its AND mask alone: a checkerboard of clear
// squares over a red the file stores under them, and opaque blue ones.
TEST_F(PictureWithTransparency, thatIsA24BitIconShowsItsMaskedPixelsAsTheFaceColour)
{
    constexpr int Side = 64, Square = 8;
    auto const clear = [](int x, int y) { return (x / Square + y / Square) % 2 == 0; };
    QImage colours(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x)
            colours.setPixel(x, y, clear(x, y) ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    auto const expected = [&](int x, int y) { return clear(x, y) ? QRgb { clBtnFace() } : qRgb(0, 0, 255); };
    PictureDir directory;
    StartForm->SelectedImage->Picture().LoadFromFile(directory.Write("checkers.ico", TrueColourIconFile(colours, clear)));

    QImage const preview = Preview();
    QImage const tiles = TilesAtHome(16);

    ASSERT_EQ(tiles.size(), QSize(Side, Side));
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x)
            ASSERT_EQ(tiles.pixel(x, y), expected(x, y)) << "tiles at " << x << "," << y;
    }
    // The centre of every square, wherever the stretched preview puts it.
    for (int y = Square / 2; y < Side; y += Square) {
        for (int x = Square / 2; x < Side; x += Square) {
            QPoint const inPreview(x * preview.width() / Side, y * preview.height() / Side);
            EXPECT_EQ(preview.pixel(inPreview), expected(x, y)) << "preview at " << x << "," << y;
        }
    }
}

}
