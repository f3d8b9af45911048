// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegCornerBlocks.h"

#include <algorithm>

namespace {

constexpr uint32_t IMcusBefore = 3;
constexpr uint32_t IMcuRowsAbove = 2;
constexpr uint32_t IMcusAfter = 1;

// The start of the iMCU `count` iMCUs before the one holding `pixel`, or 0.
uint32_t IMcusBack(uint32_t pixel, uint32_t iMcu, uint32_t count)
{
    uint32_t const index = pixel / iMcu;
    return index > count ? (index - count) * iMcu : 0;
}

// The end of the iMCU `count` iMCUs after the one holding the last pixel
// before `end`, within `size`.
uint32_t IMcusOn(uint32_t end, uint32_t iMcu, uint32_t count, uint32_t size)
{
    uint64_t const rounded = (uint64_t { end } + iMcu - 1) / iMcu * iMcu + uint64_t { count } * iMcu;
    return static_cast<uint32_t>(std::min<uint64_t>(rounded, size));
}

}

JpegCornerBlocks CornerBlocks(UprightRows::StoredRect wanted, uint32_t iMcuWidth, uint32_t iMcuHeight, uint32_t imageWidth,
    uint32_t imageHeight, bool dithered)
{
    uint32_t const bottom = IMcusOn(wanted.Top + wanted.Height, iMcuHeight, IMcusAfter, imageHeight);
    if (dithered)
        return { 0, 0, imageWidth, bottom };
    return { IMcusBack(wanted.Left, iMcuWidth, IMcusBefore), IMcusBack(wanted.Top, iMcuHeight, IMcuRowsAbove),
        IMcusOn(wanted.Left + wanted.Width, iMcuWidth, IMcusAfter, imageWidth), bottom };
}
