// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

// Colours are opaque 0xAARRGGBB values, as QImage stores 32-bit pixels.
using TColor = QRgb;

inline constexpr TColor clBlack = 0xFF000000;
inline constexpr TColor clWhite = 0xFFFFFFFF;
inline constexpr TColor clYellow = 0xFFFFFF00;

// The face colour of windows and their controls, which forms fill their
// background with. It belongs to the desktop's colour scheme, so it is looked
// up in the application's palette each time it is asked for.
TColor clBtnFace();
