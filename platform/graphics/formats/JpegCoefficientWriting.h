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

// The writing of a decode's kept coefficients, held by the decode beside its
// guard as plain data: the compressor that writes them, which the decode
// destroys, and the file, which it frees, whether the writing ended or not.
struct JpegCoefficientWriting {
    jpeg_compress_struct Writer {};
    JpegOutput File;
    // Set while the writing runs: a jump to the decode's guard then means
    // that the writing was refused, not that the decode failed.
    bool Underway = false;
    bool Written = false;
};

// Writes `blocks` of `source`'s coefficients (as jpeg_read_coefficients gave
// them) into `writing.File` as a baseline JPEG file of their own, their
// coefficients unchanged, with an EXIF block of `orientation` unless it is 1,
// and sets `writing.Written`. It runs under `source`'s guard (JpegGuard): the
// writer reports to the same error manager, so a refusal jumps back to the
// decode with `writing.Underway` set. The library refuses some files (one
// that redefines a quantization table between scans), and coefficients wider
// than baseline coding holds, which only a corrupt file gives, are refused
// here.
void WriteKeptCoefficients(jpeg_decompress_struct& source, jvirt_barray_ptr const* coefficients, int orientation,
    JpegCornerBlocks blocks, JpegCoefficientWriting& writing);
