// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Copies the leftmost `width` pixels of `count` rows of `source`, from row
// `top` on, into `to` as QImage::Format_RGB32 pixels, rows `toStride` bytes
// apart. The rows must lie inside `source`. 32-bit opaque pixels are copied as
// they are and 24-bit ones widened here, both at about the speed of copying
// memory; 8-bit indexes are looked up in the colour table here too. Every
// other format goes through Qt's conversion a few rows at a time, so a large
// picture is never converted whole. Transparency is laid over the window's
// face colour.
void CopyRowsAsRgb32(QImage const& source, int width, int top, int count, uchar* to, qsizetype toStride);
