// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <QImage>

#include <span>

enum class TPenStyle { psSolid, psDashDot };

// How a pen combines with the pixels under it.
enum class TPenMode {
    pmCopy,        // the pixel becomes the pen colour
    pmMergePenNot, // the pixel becomes pen OR NOT pixel: a black pen inverts it
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
};

// Draws onto a 32-bit QImage with the exact pixel rules of the classic desktop
// canvas, which QPainter does not reproduce: lines leave out their last pixel,
// styled lines keep their dash pattern across the segments of a polyline and
// leave the gaps untouched, and raster operations touch each pixel once.
//
// Coordinates are logical pixels. On an image with an integer device pixel ratio
// s, each logical pixel covers s x s image pixels, so one-pixel lines stay crisp
// on high-density screens. Everything is clipped to the image.
class TCanvas {
public:
    // `target` must be QImage::Format_RGB32 or Format_ARGB32_Premultiplied and
    // outlive the canvas.
    explicit TCanvas(QImage& target);

    TPen Pen;
    TBrush Brush;

    // Copies `image` opaquely with its top-left corner at (x, y). An image of a
    // lower pixel ratio than the canvas is enlarged by repeating pixels.
    void Draw(int32_t x, int32_t y, QImage const& image);

    // Copies sourceRect of `source` into dest, pixel for pixel; the two
    // rectangles have the same size.
    void CopyRect(TRect dest, QImage const& source, TRect sourceRect);

    // Lines from each point to the next with the pen, each leaving out its
    // last pixel.
    void Polyline(std::span<TPoint const> points);

    // A one-pixel border along the inside of rect, in the brush colour.
    void FrameRect(TRect rect);

    // Fills rect with the brush colour.
    void FillRect(TRect rect);

    QImage& Image() { return m_image; }

private:
    void PlotPen(QRgb* pixels, qsizetype stride, int32_t x, int32_t y);
    void FillDevice(int32_t left, int32_t top, int32_t right, int32_t bottom, TColor color);

    QImage& m_image;
    int32_t m_scale;
};
