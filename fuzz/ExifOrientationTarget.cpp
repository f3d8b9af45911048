// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include "fuzz/FuzzSupport.h"
#include "platform/graphics/formats/ExifOrientation.h"

// Bytes that are no EXIF block may not turn the picture: an answer of 3 for them passes the range
// check but breaks the second promise.
void FuzzExifOrientation(std::span<uint8_t const> data)
{
    int const orientation = ExifOrientation(data);
    Require(orientation >= 1 && orientation <= 8, "an orientation is 1 to 8");
    Require(IsExifBlock(data) || orientation == 1, "a block that is not EXIF means as stored");
}
