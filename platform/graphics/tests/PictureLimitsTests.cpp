// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/PictureLimits.h"

#include <gtest/gtest.h>

#include <array>

// Checks the largest picture size accepted, 16384 x 16384 or 2^28 pixels, and the number of JPEG
// scans allowed, which falls as the area grows.
TEST(PictureLimits, realPhotosAreWithinTheBoundAndClaimsBeyondItAreNot)
{
    struct Case {
        int64_t Width;
        int64_t Height;
        bool Allowed;
    };
    // The two sides of 2^40 multiply to 2^80, which wraps to 0 in 64 bits and would pass a plain
    // comparison of areas.
    std::array const cases {
        Case { 8000, 6000, true },   // a 48-megapixel camera
        Case { 16320, 12240, true }, // a 200-megapixel phone
        Case { 16384, 16384, true }, // exactly the bound
        Case { 16384, 16385, false },
        Case { 100000, 100000, false },
        Case { int64_t { 1 } << 40, int64_t { 1 } << 40, false }, // a product that would overflow
        Case { 0, 0, true },
        Case { -1, 10, false },
    };
    for (Case const& c : cases)
        EXPECT_EQ(IsPictureSizeAllowed(c.Width, c.Height), c.Allowed) << c.Width << "x" << c.Height;
}

TEST(PictureLimits, largePicturesMayHaveFewerJpegScansButNeverFewerThanRealFilesUse)
{
    struct Case {
        int64_t Width;
        int64_t Height;
        int Scans;
    };
    // Scans times pixels stay within 2^33: 32 * 2^28 reaches it, 178 * 48,000,000 is just below.
    // An empty picture must not divide by zero.
    std::array const cases {
        Case { 40, 24, 500 },
        Case { 0, 0, 500 },
        Case { 8000, 6000, 178 },
        Case { 16384, 16384, 32 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(JpegScanLimit(c.Width, c.Height), c.Scans) << c.Width << "x" << c.Height;
}
