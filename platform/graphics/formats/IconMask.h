// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QImage>

// Qt's icon reader applies an icon's AND mask (one bit a pixel, set where the
// icon is clear) at every depth but 24 bits, where it shows the colour stored
// under the clear pixels instead.

// `image`, the first image of the icon file `file` as Qt read it, with that
// image's AND mask applied when it is a 24-bit bitmap: its clear pixels get
// alpha 0 (QImage::Format_ARGB32). An image of another depth or a PNG image
// comes back as it is. A mask the file does not hold gives a null image.
QImage WithIconMask(QIODevice& file, QImage image);
