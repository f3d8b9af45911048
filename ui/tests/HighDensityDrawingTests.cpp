// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tests/TwoByTwoGame.h"

#include <QPixmap>

#include <sstream>
#include <string>

// Run with QT_SCALE_FACTOR=2: every logical pixel is 2 x 2 device pixels.

namespace {

constexpr int Ratio = 2;

class HighDensityBoard : public TwoByTwoGame {
protected:
    void SetUp() override { ASSERT_EQ(GameForm->MorvaneGrid->devicePixelRatio(), Ratio) << "run with QT_SCALE_FACTOR=2"; }

    // The board as the screen shows it, in device pixels.
    QImage Shot() const { return GameForm->MorvaneGrid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // What logical pixel (x, y) shows, after checking that all its device
    // pixels agree; "" in `blur` when they do.
    static QRgb Logical(QImage const& shot, int x, int y, std::string& blur)
    {
        QRgb const first = shot.pixel(x * Ratio, y * Ratio);
        for (int dy = 0; dy < Ratio; ++dy) {
            for (int dx = 0; dx < Ratio; ++dx) {
                if (shot.pixel(x * Ratio + dx, y * Ratio + dy) != first && blur.empty()) {
                    std::ostringstream out;
                    out << "logical pixel (" << x << ", " << y << ") is not one colour";
                    blur = out.str();
                }
            }
        }
        return first;
    }

    static QRgb Inverted(QRgb colour) { return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour)); }
};

}

TEST_F(HighDensityBoard, everyLogicalPixelIsDrawnAsOneSharpBlockOfDevicePixels)
{
    Click(0, 0);

    QImage const shot = Shot();

    ASSERT_EQ(shot.size(), QSize(2 * TileSize * Ratio, 2 * TileSize * Ratio)) << "tile sizes stay in logical pixels";
    std::string blur;
    for (int y = 0; y < 2 * TileSize; ++y) {
        for (int x = 0; x < 2 * TileSize; ++x)
            Logical(shot, x, y, blur);
    }
    EXPECT_EQ(blur, "");
}

TEST_F(HighDensityBoard, tilesOutlinesAndTheFrameKeepTheirLogicalPlacesAndWidths)
{
    Click(0, 0);

    QImage const shot = Shot();
    std::string blur;
    auto shown = [&](int x, int y) { return Logical(shot, x, y, blur); };
    auto source = [&](int x, int y) { return Picture.pixel(x, y); };

    // A cell at home shows its own tile, pixel for pixel.
    EXPECT_EQ(shown(TileSize + 7, 3), source(TileSize + 7, 3));
    EXPECT_EQ(shown(TileSize + 4, 4), source(TileSize + 4, 4)) << "no outline at home";
    // Misplaced (1, 1) shows the tile of (0, 0) with the outline inverting the
    // pixels 4 in from its corner, and only those: one logical pixel wide.
    int const x1 = TileSize;
    int const y1 = TileSize;
    EXPECT_EQ(shown(x1 + 4, y1 + 4), Inverted(source(4, 4)));
    EXPECT_EQ(shown(x1 + 3, y1 + 4), source(3, 4));
    EXPECT_EQ(shown(x1 + 4, y1 + 3), source(4, 3));
    EXPECT_EQ(shown(x1 + 5, y1 + 5), source(5, 5));
    // Selected (0, 0) carries the yellow frame on its outermost logical pixels.
    for (int i = 0; i < TileSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(0, i), clYellow);
        EXPECT_EQ(shown(TileSize - 1, i), clYellow);
        EXPECT_EQ(shown(i, 0), clYellow);
        EXPECT_EQ(shown(i, TileSize - 1), clYellow);
    }
    EXPECT_EQ(shown(1, 8), source(TileSize + 1, TileSize + 8)) << "the frame is one logical pixel wide";
    EXPECT_EQ(blur, "");
}
