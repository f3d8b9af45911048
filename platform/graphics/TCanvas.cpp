// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TCanvas.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The dash-dot pattern in pixels: 9 drawn, 6 skipped, 3 drawn, 6 skipped.
constexpr std::array<int32_t, 4> DashDotPattern { 9, 6, 3, 6 };
constexpr int32_t DashDotPeriod = 9 + 6 + 3 + 6;

// Walks the four runs, taking each length off the position until it falls inside one; even entries
// are drawn, odd ones skipped. Step 40 gives position 16, then 7, then 1, which lies in the third
// run (3 drawn), so the pixel is drawn.
bool IsDrawnInPattern(TPenStyle style, int32_t step)
{
    if (style == TPenStyle::psSolid)
        return true;
    int32_t position = step % DashDotPeriod;
    for (std::size_t i = 0; i < DashDotPattern.size(); ++i) {
        if (position < DashDotPattern[i])
            return i % 2 == 0;
        position -= DashDotPattern[i];
    }
    return false;
}

int32_t IntegerRatio(QImage const& image)
{
    // A fractional ratio is rounded, 1.25 to 1 and 1.5 to 2. The lower bound of 1 keeps Draw's
    // divisions by a ratio away from zero.
    return std::max(1, static_cast<int32_t>(std::lround(image.devicePixelRatio())));
}

}

// The scale is read once here, so a device pixel ratio set on the image afterwards does not reach
// the canvas.
TCanvas::TCanvas(QImage& target)
    : m_image(target)
    , m_scale(IntegerRatio(target))
{
    // Both formats hold one QRgb per pixel, which the casts of scan lines below rely on.
    assert(target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied);
}

// Takes image pixels, already scaled by the caller; right and bottom are exclusive.
void TCanvas::FillDevice(int32_t left, int32_t top, int32_t right, int32_t bottom, TColor color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_image.width());
    bottom = std::min(bottom, m_image.height());
    for (int32_t y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        // A rectangle wholly beside the image ends up with right below left after clipping: 120 to
        // 130 on an image 100 wide becomes 120 to 100. Taking the larger as the end makes that an
        // empty run.
        std::fill(line + left, line + std::max(left, right), color);
    }
}

// Draws one logical pixel as a block of m_scale x m_scale image pixels, clipped to the image. The
// stride counts pixels, not bytes.
void TCanvas::PlotPen(QRgb* pixels, qsizetype stride, int32_t x, int32_t y)
{
    int32_t const left = std::max(x * m_scale, 0);
    int32_t const top = std::max(y * m_scale, 0);
    int32_t const right = std::min((x + 1) * m_scale, m_image.width());
    int32_t const bottom = std::min((y + 1) * m_scale, m_image.height());
    for (int32_t row = top; row < bottom; ++row) {
        QRgb* const line = pixels + row * stride;
        for (int32_t column = left; column < right; ++column) {
            QRgb& pixel = line[column];
            // Inverting an opaque pixel clears its alpha, so alpha is set again. With a black pen
            // white turns black, and a second pass over the same opaque pixel brings the old
            // colour back.
            pixel = Pen.Mode == TPenMode::pmCopy ? Pen.Color : (Pen.Color | ~pixel) | 0xFF000000;
        }
    }
}

void TCanvas::Draw(int32_t x, int32_t y, QImage const& image)
{
    QImage const source = image.format() == m_image.format() ? image : image.convertToFormat(m_image.format());
    int32_t const sourceScale = IntegerRatio(source);
    int32_t const logicalWidth = source.width() / sourceScale;
    int32_t const logicalHeight = source.height() / sourceScale;

    // With equal ratios the rows can be copied as they are. CopyRect scales both rectangles by the
    // canvas's ratio, so this holds only for a source of the same ratio.
    if (sourceScale == m_scale) {
        CopyRect(Bounds(x, y, logicalWidth, logicalHeight), source, Bounds(0, 0, logicalWidth, logicalHeight));
        return;
    }

    // Differing ratios: pick the nearest source pixel, so pixels grow as crisp blocks.
    int32_t const left = std::max(x * m_scale, 0);
    int32_t const top = std::max(y * m_scale, 0);
    int32_t const right = std::min((x + logicalWidth) * m_scale, m_image.width());
    int32_t const bottom = std::min((y + logicalHeight) * m_scale, m_image.height());
    for (int32_t row = top; row < bottom; ++row) {
        // Maps an image row back to its source row. On a canvas of ratio 2 with a source of ratio
        // 1, offsets 0, 1, 2, 3 read rows 0, 0, 1, 1; the other way round, offsets 0, 1 read rows
        // 0, 2. Clipping first keeps the offset from being negative.
        auto const* from = reinterpret_cast<QRgb const*>(source.constScanLine((row - y * m_scale) * sourceScale / m_scale));
        auto* to = reinterpret_cast<QRgb*>(m_image.scanLine(row));
        for (int32_t column = left; column < right; ++column)
            to[column] = from[(column - x * m_scale) * sourceScale / m_scale];
    }
}

void TCanvas::CopyRect(TRect dest, QImage const& source, TRect sourceRect)
{
    assert(dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height());
    assert(source.depth() == 32);
    int32_t const s = m_scale;
    // Clip both rectangles together against both images, in image pixels.
    int32_t destLeft = dest.Left * s, destTop = dest.Top * s;
    int32_t sourceLeft = sourceRect.Left * s, sourceTop = sourceRect.Top * s;
    int32_t width = dest.Width() * s, height = dest.Height() * s;
    // Both rectangles move by the same amount, so the pixels still match up. With a scale of 1,
    // dest.Left -5 and sourceRect.Left 3, the shift is 5: columns 0 and up receive source columns
    // 8 and up, and the width shrinks by 5.
    int32_t const shiftX = std::max({ 0, -destLeft, -sourceLeft });
    int32_t const shiftY = std::max({ 0, -destTop, -sourceTop });
    destLeft += shiftX, sourceLeft += shiftX, width -= shiftX;
    destTop += shiftY, sourceTop += shiftY, height -= shiftY;
    width = std::min({ width, m_image.width() - destLeft, source.width() - sourceLeft });
    height = std::min({ height, m_image.height() - destTop, source.height() - sourceTop });
    // Rectangles that miss either image leave nothing to copy; a negative width would become a
    // huge byte count in memcpy.
    if (width <= 0 || height <= 0)
        return;
    for (int32_t row = 0; row < height; ++row) {
        auto const* from = reinterpret_cast<QRgb const*>(source.constScanLine(sourceTop + row)) + sourceLeft;
        auto* to = reinterpret_cast<QRgb*>(m_image.scanLine(destTop + row)) + destLeft;
        std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(QRgb));
    }
}

void TCanvas::Polyline(std::span<TPoint const> points)
{
    // Taken once: asking the image for a line per pixel costs more than the plotting.
    auto* const pixels = reinterpret_cast<QRgb*>(m_image.bits());
    qsizetype const stride = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    int32_t step = 0; // position in the dash pattern, carried from segment to segment
    // Fewer than two points draw nothing, and so does a segment between equal points. As each
    // segment leaves out its end, a corner shared by two segments is plotted once; plotting it
    // twice would undo pmMergePenNot's inversion.
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Bresenham from the previous point up to, but not including, this one.
        int32_t x = points[i - 1].X, y = points[i - 1].Y;
        int32_t const dx = std::abs(points[i].X - x), dy = -std::abs(points[i].Y - y);
        int32_t const sx = x < points[i].X ? 1 : -1, sy = y < points[i].Y ? 1 : -1;
        // dy is kept negative, so the error is the sum of both distances. From (0,0) to (3,1), dx
        // is 3, dy is -1 and the error starts at 2; the pixels plotted are (0,0), (1,0) and (2,1).
        int32_t error = dx + dy;
        while (x != points[i].X || y != points[i].Y) {
            // The step advances for gaps and for pixels clipped off the image too, so the dashes
            // do not shift when part of a line lies outside.
            if (IsDrawnInPattern(Pen.Style, step++))
                PlotPen(pixels, stride, x, y);
            // Taken once before either move, so both tests judge the same error and one pass can
            // move diagonally.
            int32_t const twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
}

void TCanvas::FrameRect(TRect rect)
{
    // Without this a rectangle of no width would still get its left and right edges, each a pixel
    // wide.
    if (rect.IsEmpty())
        return;
    int32_t const s = m_scale;
    int32_t const l = rect.Left * s, t = rect.Top * s, r = rect.Right * s, b = rect.Bottom * s;
    // The edges overlap at the corners, which is harmless because filling is a plain overwrite.
    FillDevice(l, t, r, t + s, Brush.Color);
    FillDevice(l, b - s, r, b, Brush.Color);
    FillDevice(l, t, l + s, b, Brush.Color);
    FillDevice(r - s, t, r, b, Brush.Color);
}

void TCanvas::FillRect(TRect rect)
{
    if (rect.IsEmpty())
        return;
    FillDevice(rect.Left * m_scale, rect.Top * m_scale, rect.Right * m_scale, rect.Bottom * m_scale, Brush.Color);
}
