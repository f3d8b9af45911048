// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Colors.h"
#include "platform/graphics/PreviewPicture.h"

#include <QImage>
#include <QSize>

// Reduces `picture` to `size` by area averaging: each pixel of the result is
// the mean of the picture's pixels under it, a pixel it covers only in part
// weighted by the part it covers, rounded to the nearest value. So a large
// photo shrinks without aliasing, and a picture reduced by a whole ratio gives
// the exact means of its blocks. Transparency is laid over `face`.
//
// Only reduces: neither side of `size` may exceed the picture's, and both are
// at least 1. The pixels are read in the picture's own format, a stripe of
// columns of a band of rows at a time, each row once (twice where it straddles
// two rows of the result), so beyond the result it takes a few tens of
// kilobytes whatever the picture's size. The result is QImage::Format_RGB32.
QImage ReducePicture(QImage const& picture, QSize size, TColor face);

// The same for a preview (PreviewPicture): each of its pixels weighs as much
// as the part of the whole picture it stands for, so a preview whose last
// squares reach past the picture gives the means of the whole picture's
// pixels as closely as its scale allows. Neither side of `size` may exceed
// the preview's pixels.
QImage ReducePicture(PreviewPicture const& preview, QSize size, TColor face);
