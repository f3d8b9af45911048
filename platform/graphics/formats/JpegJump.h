// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// An error manager that takes a fatal libjpeg error back to the caller's
// setjmp on Return, so that no C++ exception is ever thrown through the
// library's frames, and drops warnings and traces.
struct JpegJump {
    jpeg_error_mgr Library; // first, so the library's pointer to it points here too
    std::jmp_buf Return;
};

// Sets `errors` up and returns the pointer for a library object's err.
jpeg_error_mgr* JumpOnJpegError(JpegJump& errors);
