// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Colors.h"

#include <QImage>

// The one rule for transparency: wherever the game shows a picture's pixels
// (the start window's picture area, the tiles), a picture with transparency is
// shown laid over the window's face colour, so that an icon looks the same in
// both places and the colour a file happens to store under its transparent
// pixels never shows.

// `pixel` (an unpremultiplied 0xAARRGGBB value) laid over the opaque `face`,
// each channel rounded to the nearest value. An opaque pixel is returned as it is.
QRgb OverFace(QRgb pixel, TColor face);

// A colour table of `size` entries laid over `face`; an index beyond `table`
// is opaque black, as Qt shows it in an opaque picture.
QList<QRgb> OpaqueColorTable(QList<QRgb> table, int size, TColor face);

// `image` as opaque 32-bit pixels (QImage::Format_RGB32): an image without
// transparency is only converted, one with transparency is laid over `face`.
QImage OpaqueOverFace(QImage const& image, TColor face);
