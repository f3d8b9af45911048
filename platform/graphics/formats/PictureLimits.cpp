// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/PictureLimits.h"

#include <algorithm>

// Holds pictures to one pixel budget, by refusing sizes beyond it and by allowing a JPEG file
// fewer scans the more of it the picture takes.
bool IsPictureSizeAllowed(int64_t width, int64_t height)
{
    // Both sides are checked alone first, so the product cannot overflow.
    return width >= 0 && height >= 0 && width <= MaxPicturePixels && height <= MaxPicturePixels
        && width * height <= MaxPicturePixels;
}

void CheckPictureSize(int64_t width, int64_t height)
{
    if (!IsPictureSizeAllowed(width, height))
        throw PictureTooLarge(width, height);
}

EInvalidGraphic PictureTooLarge(int64_t width, int64_t height)
{
    return EInvalidGraphic("Picture is too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels)");
}

int JpegScanLimit(int64_t width, int64_t height)
{
    // An empty picture counts as one pixel, which keeps the divisor above zero.
    int64_t const pixels = std::max<int64_t>(width * height, 1);
    // At 2^28 pixels this gives 32; at 2^24 it gives 512, clamped to 500.
    return static_cast<int>(std::clamp<int64_t>(MaxPicturePixels * MaxJpegScansAtTheBound / pixels, MaxJpegScansAtTheBound, MaxJpegScans));
}
