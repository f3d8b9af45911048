#pragma once

#include <QRgb>

// Colours are opaque 0xAARRGGBB values, as QImage stores 32-bit pixels.
using TColor = QRgb;

inline constexpr TColor clBlack = 0xFF000000;
inline constexpr TColor clWhite = 0xFFFFFFFF;
inline constexpr TColor clYellow = 0xFFFFFF00;
