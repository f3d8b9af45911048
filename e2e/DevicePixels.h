// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <string>

// A screenshot taken in device pixels, `scale` of them each way to a logical
// pixel, as a high-density screen shows a program.

// The screenshot at one pixel per logical pixel: the first device pixel of each.
QImage LogicalPixels(QImage const& device, int scale);

// Where the screenshot is blurred: the first logical pixel whose device
// pixels are not all one colour, in words; empty when every logical pixel is
// drawn as one sharp block.
std::string Blur(QImage const& device, int scale);
