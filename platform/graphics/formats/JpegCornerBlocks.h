// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/UprightRows.h"

#include <cstdint>

// The blocks a corner of a JPEG picture is decoded from, in pixels of the
// stored picture: whole iMCUs (the library's unit of storage, `iMcuWidth` x
// `iMcuHeight` pixels) around the stored rectangle `wanted`, with a margin
// that makes a decode of those blocks alone give exactly the pixels a decode
// of the whole picture gives inside `wanted`.
//
// A decode of part of a picture treats the part's edges as the picture's.
// The colour planes are upsampled from their neighbouring samples, which
// reach one iMCU past each side; and the blocks of a progressive file still
// missing coefficients are smoothed with the two blocks on each side, so a
// cropped first column changes the smoothing of that column and the next and,
// through upsampling, the pixels next to those. So the blocks start three
// iMCUs left of and two above `wanted` and end one iMCU right of and below
// it, all within the picture.
//
// A quantized picture is dithered, each pixel's error spread to its right and
// below and the rows walked in turn from either side, so its corner's blocks
// are the picture's whole width from its first row.
struct JpegCornerBlocks {
    uint32_t Left = 0;
    uint32_t Top = 0;
    uint32_t Right = 0;
    uint32_t Bottom = 0;

    uint32_t Width() const { return Right - Left; }
    uint32_t Height() const { return Bottom - Top; }
};

JpegCornerBlocks CornerBlocks(UprightRows::StoredRect wanted, uint32_t iMcuWidth, uint32_t iMcuHeight, uint32_t imageWidth,
    uint32_t imageHeight, bool dithered);
