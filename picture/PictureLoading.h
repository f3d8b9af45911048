// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/TPicture.h"

#include <string>

// Loads the chosen picture file into `picture`. A name whose extension is
// exactly ".jpg" (letter case counts) takes the JPEG path: `jpegImage` reads
// the file and decodes it into a bitmap, which the picture then holds,
// prepared to be shown as `showing` says (TJPEGImage::AssignTo). Any other
// name goes through the picture's generic loader.
//
// Throws with the text to show ("Cannot open file <name>", "Bitmap image is not
// valid", "JPEG error #<code>", "Unknown picture file extension (.<ext>)", ...).
// On failure the picture keeps what it held; on success its OnChange runs.
void LoadPictureFile(std::string const& fileName, TPicture& picture, TJPEGImage& jpegImage, PictureShowing const& showing);
