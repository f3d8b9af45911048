// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegGuard.h"

namespace {

// Turns libjpeg's callbacks into jumps out of the library: each handler finds its JpegGuard
// through the object's `err`, and StopJpeg records the reason there before the longjmp.
JpegGuard& GuardOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<JpegGuard*>(cinfo->err);
}

// The library calls this on a fatal error and must not get control back.
[[noreturn]] void LeaveOnError(j_common_ptr cinfo)
{
    GuardOf(cinfo).MessageCode = cinfo->err->msg_code;
    StopJpeg(cinfo, JpegFailure::Library);
}

void IgnoreMessage(j_common_ptr, int)
{
}

void LimitScans(j_common_ptr cinfo)
{
    // Scans are numbered from 1, so with a limit of 32 the 32nd still passes and the 33rd stops
    // the decode.
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > GuardOf(cinfo).ScanLimit)
        StopJpeg(cinfo, JpegFailure::TooManyScans);
}

}

jpeg_error_mgr* JpegErrors(JpegGuard& guard)
{
    jpeg_error_mgr* const library = jpeg_std_error(&guard.Library);
    // Set after jpeg_std_error, which fills in the whole manager and would overwrite both
    // handlers.
    guard.Library.error_exit = LeaveOnError;
    guard.Library.emit_message = IgnoreMessage;
    return library;
}

void LimitJpegScans(jpeg_decompress_struct& cinfo, JpegGuard& guard)
{
    guard.Progress.progress_monitor = LimitScans;
    cinfo.progress = &guard.Progress;
}

void StopJpeg(j_common_ptr cinfo, JpegFailure why)
{
    JpegGuard& guard = GuardOf(cinfo);
    guard.Outcome = why;
    std::longjmp(guard.Return, 1);
}
