// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/DevicePixels.h"

// Reduces a device-pixel screenshot to logical pixels by taking one sample per block, which loses
// nothing only if Blur finds every block uniform. Both work on scale x scale blocks from the top
// left.
QImage LogicalPixels(QImage const& device, int scale)
{
    if (scale == 1)
        return device;
    QImage logical(device.width() / scale, device.height() / scale, QImage::Format_RGB32);
    for (int y = 0; y < logical.height(); ++y) {
        for (int x = 0; x < logical.width(); ++x)
            logical.setPixel(x, y, device.pixel(x * scale, y * scale));
    }
    return logical;
}

std::string Blur(QImage const& device, int scale)
{
    // Only whole blocks are compared: at scale 2, a width of 5 gives blocks at 0 and 2, and the
    // last column is skipped.
    for (int y = 0; y + scale <= device.height(); y += scale) {
        for (int x = 0; x + scale <= device.width(); x += scale) {
            QRgb const first = device.pixel(x, y);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    if (device.pixel(x + dx, y + dy) != first) {
                        return "logical pixel (" + std::to_string(x / scale) + ", " + std::to_string(y / scale)
                            + ") is not one colour in its " + std::to_string(scale) + " x " + std::to_string(scale)
                            + " device pixels";
                    }
                }
            }
        }
    }
    return "";
}
