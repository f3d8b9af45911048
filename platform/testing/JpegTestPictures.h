// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <array>
#include <cstdlib>

// A 40 x 24 picture of four flat quarters, so away from the quarters' edges
// every colour survives compression almost unchanged.
struct QuarterColour {
    QPoint Centre;
    QRgb Colour;
};

inline constexpr std::array<QuarterColour, 4> Quarters { {
    { { 10, 6 }, qRgb(220, 30, 30) },
    { { 30, 6 }, qRgb(30, 200, 40) },
    { { 10, 18 }, qRgb(40, 50, 210) },
    { { 30, 18 }, qRgb(128, 128, 128) },
} };

inline QImage QuartersPicture()
{
    QImage image(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, Quarters[(y / 12) * 2 + x / 20].Colour);
    return image;
}

inline bool IsNear(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
