// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/BitmapHeader.h"

#include <QIODevice>
#include <QImage>

// The run-length coded bitmaps (8 bits a pixel, or 4), which the program reads
// itself: Qt's reader leaves every pixel the stream skips as the allocator
// left it and takes a stream that stops early for a whole picture.

// Whether ReadRunLengthBitmap reads the pixels of a file with this header:
// run-length compression of 8 bits with 8-bit pixels, or of 4 bits with 4-bit ones.
bool IsRunLengthBitmap(BitmapHeader const& header);

// The pixels of `file`, whose header is `header` (within the size bound), as
// QImage::Format_Indexed8 with a colour table of every index the depth allows,
// those beyond the file's table black.
//
// The picture starts as colour-table entry 0 throughout, so the pixels the
// stream skips (a delta, an early end of line or of the picture) take entry 0,
// and a run past the right edge is cut there. The rows come bottom-up, or
// top-down for a negative height. A stream that ends without its end-of-picture
// marker before reaching its last row, or a colour table cut short, gives a null image.
QImage ReadRunLengthBitmap(QIODevice& file, BitmapHeader const& header);
