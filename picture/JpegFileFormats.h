// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Prepares JPEG support once when the program starts: registers TJPEGImage for
// the "jpg" and "jpeg" extensions and, when a screen is there, takes
// TJPEGImage's default pixel format from its depth. Calling it again changes
// nothing.
void RegisterJpegFileFormats();
