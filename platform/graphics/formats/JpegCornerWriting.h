// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/JpegCornerBlocks.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// A file the library writes into memory, grown as needed with malloc; whoever
// started the writing frees Bytes, whether it ended or failed.
struct JpegOutput {
    jpeg_destination_mgr Library {}; // first, so the library's pointer to it points here too
    unsigned char* Bytes = nullptr;
    std::size_t Capacity = 0;
    std::size_t Size = 0;
};

// Writes `blocks` of `source`'s coefficients (as jpeg_read_coefficients gave
// them) into `file` as a baseline JPEG file of their own, their coefficients
// unchanged, with an EXIF block of `orientation` unless it is 1. Returns
// whether the library wrote them: it refuses some files (one that redefines
// a quantization table between scans), and coefficients wider than baseline
// coding holds, which only a corrupt file gives, are refused here. A refusal
// leaves `source` as it was, for its own guarded call to go on.
bool WriteJpegCorner(jpeg_decompress_struct& source, jvirt_barray_ptr const* coefficients, int orientation,
    JpegCornerBlocks blocks, JpegOutput& file);
