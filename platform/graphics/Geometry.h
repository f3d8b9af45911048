// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Points and rectangles in pixels. A rectangle excludes its Right column and its
// Bottom row, so its width is Right - Left and its height Bottom - Top.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(TPoint, TPoint) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(TRect, TRect) = default;
};

inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return { left, top, left + width, top + height };
}
