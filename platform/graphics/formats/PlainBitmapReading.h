// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/BitmapHeader.h"

#include <QIODevice>
#include <QImage>

// The plain-row bitmaps the program reads itself, because Qt's reader gets
// their colours wrong: pixels of 16 and 32 bits split into channels by masks
// (5-5-5 when the file gives none), and OS/2 1.x bitmaps whose palette is
// shorter than their depth allows.

// Whether ReadPlainBitmap reads the pixels of a file with this header.
bool IsReadAsPlainBitmap(BitmapHeader const& header);

// The pixels of `file`, whose header is `header` (within the size bound and
// with every row in the file). Bit-field pixels become QImage::Format_RGB32,
// or Format_ARGB32 when a mask declares alpha; every channel is widened to 8
// bits with its maximum at 255. Palette pixels become Format_Mono or
// Format_Indexed8, and indexes beyond the file's palette are black. A file
// that cannot be read gives a null image.
QImage ReadPlainBitmap(QIODevice& file, BitmapHeader const& header);
