// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TCanvas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Tests canvas drawing by painting on small filled images and reading the pixels back. Each canvas
// draws straight into the image it was built on, so the checks look at that image afterwards.
// Expected pixels are worked out by coordinate or spelled out as a pattern, which pins down end
// points, exclusive edges, scaling and clipping.
QImage FilledImage(int width, int height, QRgb color, qreal pixelRatio = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

}

TEST(TCanvasPolyline, closedRectangleInvertsEachPixelOfItsRingExactlyOnce)
{
    QImage image = FilledImage(16, 16, 0xFF102030);
    TCanvas canvas(image);
    // With the black pen this mode inverts what it covers: 0x102030 becomes 0xEFDFCF. A second
    // pass over a pixel would restore it, so a corner drawn by both of its segments would fail the
    // check.
    canvas.Pen.Mode = TPenMode::pmMergePenNot;
    std::array<TPoint, 5> const ring { { { 4, 4 }, { 12, 4 }, { 12, 12 }, { 4, 12 }, { 4, 4 } } };

    canvas.Polyline(ring);

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool const onRing = (x == 4 || x == 12 || y == 4 || y == 12) && x >= 4 && x <= 12 && y >= 4 && y <= 12;
            EXPECT_EQ(image.pixel(x, y), onRing ? 0xFFEFDFCF : 0xFF102030) << x << "," << y;
        }
    }
}

TEST(TCanvasPolyline, dashDotPatternRunsOnAcrossSegmentsAndLeavesGapsUntouched)
{
    QImage image = FilledImage(40, 4, clWhite);
    TCanvas canvas(image);
    canvas.Pen.Style = TPenStyle::psDashDot;
    // The joint at x = 20 lies in a gap of the pattern, 9 on, 6 off, 3 on, 6 off. A pattern
    // restarted there would paint x = 20, while one that runs on starts its next dash at 24.
    std::array<TPoint, 3> const line { { { 0, 1 }, { 20, 1 }, { 40, 1 } } };

    canvas.Polyline(line);

    std::string drawn;
    for (int x = 0; x < 40; ++x)
        drawn += image.pixel(x, 1) == clBlack ? '#' : '.';
    EXPECT_EQ(drawn, "#########......###......#########......#");
}

TEST(TCanvasFrameRect, paintsTheOutermostRingInsideTheRectangle)
{
    QImage image = FilledImage(6, 6, clBlack);
    TCanvas canvas(image);
    canvas.Brush.Color = clYellow;

    // Right and bottom are exclusive, so the ring runs along 1 and 4. It takes the brush colour,
    // and the pixels inside it stay black.
    canvas.FrameRect({ 1, 1, 5, 5 });

    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool const onFrame = (x == 1 || x == 4 || y == 1 || y == 4) && x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(image.pixel(x, y), onFrame ? clYellow : clBlack) << x << "," << y;
        }
    }
}

TEST(TCanvasScale, logicalPixelsBecomeCrispBlocksAtPixelRatioTwo)
{
    // Eight device pixels at ratio 2 are four logical ones. The tile at logical (1, 1) covers
    // device pixels 2 to 5, two for each of its own, and the line is two rows thick.
    QImage image = FilledImage(8, 8, clWhite, 2);
    QImage tile = FilledImage(2, 2, 0xFF0000FF);
    tile.setPixel(1, 1, 0xFFFF0000);
    TCanvas canvas(image);

    canvas.Draw(1, 1, tile);
    std::array<TPoint, 2> const line { { { 0, 0 }, { 4, 0 } } };
    canvas.Polyline(line);

    EXPECT_EQ(image.pixel(7, 0), clBlack);
    EXPECT_EQ(image.pixel(7, 1), clBlack);
    EXPECT_EQ(image.pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(6, 6), clWhite);
}

TEST(TCanvasClipping, drawingOutsideTheImageTouchesNothingOutside)
{
    QImage image = FilledImage(4, 4, clWhite);
    QImage tile = FilledImage(8, 8, clBlack);
    TCanvas canvas(image);

    // The tile reaches from -6 to 1, so its last two rows and columns land in the image; the next
    // one leaves just the pixel (3, 3).
    canvas.Draw(-6, -6, tile);
    canvas.Draw(3, 3, tile);
    std::array<TPoint, 2> const line { { { -10, 1 }, { 30, 1 } } };
    canvas.Polyline(line);
    canvas.FrameRect({ -5, -5, 50, 50 });

    EXPECT_EQ(image.pixel(0, 0), clBlack);
    EXPECT_EQ(image.pixel(2, 2), clWhite);
    EXPECT_EQ(image.pixel(3, 3), clBlack);
}
