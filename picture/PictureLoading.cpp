// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PictureLoading.h"

#include "platform/graphics/FileNames.h"
#include "platform/graphics/TBitmap.h"

void LoadPictureFile(std::string const& fileName, TPicture& picture, TJPEGImage& jpegImage, PictureShowing const& showing)
{
    if (ExtractFileExt(fileName) != ".jpg") {
        picture.LoadFromFile(fileName);
        return;
    }
    jpegImage.LoadFromFile(fileName);
    // Decoded into a bitmap of its own before the picture is touched, so a file
    // whose pixels fail to decode leaves the picture as it was.
    TBitmap decoded;
    jpegImage.AssignTo(decoded, showing);
    picture.Assign(decoded);
}
