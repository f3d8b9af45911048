// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/PictureLimits.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// Why a guarded call into libjpeg stopped short.
enum class JpegFailure { None, Library, TooLarge, OutOfMemory, TooManyScans };

// The one error manager of every call into libjpeg: reading a header,
// decoding, and writing the kept coefficients. The decode sets Return with
// setjmp first and points its library objects here (JpegErrors); a fatal
// error, the library's own (error_exit) or one of ours (StopJpeg), longjmps
// back there with Outcome saying why, so no C++ exception is ever thrown
// through the library's frames: the caller raises it once the library has
// returned. Nothing with a destructor may live in the frames a longjmp skips.
//
// A decode that keeps coefficients writes them, once every pixel is decoded,
// with a compressor of its own whose errors come here too, and the
// decompressor it reads the blocks from still reports here: one guard, one
// jump. Only the meaning of a jump differs: the decode marks the writing as
// underway (JpegCoefficientWriting), and a jump meanwhile is taken as the
// writing refused, the decoded pixels kept and no coefficients with them.
//
// Warnings (corrupt data, a premature end of file) and traces are dropped,
// so whatever could be decoded is shown. A decompressor reading more than
// ScanLimit scans is stopped with TooManyScans.
struct JpegGuard {
    jpeg_error_mgr Library {}; // first, so the library's pointer to it points here too
    jpeg_progress_mgr Progress {};
    std::jmp_buf Return {};
    JpegFailure Outcome = JpegFailure::None;
    int MessageCode = 0; // the library's, when Outcome is Library
    int ScanLimit = MaxJpegScans;
};

// The error manager for a library object's `err`, set before jpeg_create_*.
jpeg_error_mgr* JpegErrors(JpegGuard& guard);

// Lets the guard count a decompressor's scans; after jpeg_create_decompress,
// which clears the progress monitor.
void LimitJpegScans(jpeg_decompress_struct& cinfo, JpegGuard& guard);

// Stops the guarded call that `cinfo` belongs to, recording `why`.
[[noreturn]] void StopJpeg(j_common_ptr cinfo, JpegFailure why);
