// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegJump.h"

namespace {

// Ends a failed libjpeg call with a jump to the setjmp point stored beside the error manager.
[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegJump*>(cinfo->err)->Return, 1);
}

void IgnoreMessage(j_common_ptr, int)
{
}

}

jpeg_error_mgr* JumpOnJpegError(JpegJump& errors)
{
    jpeg_error_mgr* const library = jpeg_std_error(&errors.Library);
    // Must follow jpeg_std_error, which installs its own handlers.
    errors.Library.error_exit = JumpBack;
    errors.Library.emit_message = IgnoreMessage;
    return library;
}
