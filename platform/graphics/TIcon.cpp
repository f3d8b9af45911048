// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TIcon.h"

#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/QtPictureReading.h"

void TIcon::LoadFromFile(std::string const& fileName)
{
    m_image = ReadWithQt(*OpenPictureFile(fileName), "ico", "Icon image is not valid");
}
