// SPDX-License-Identifier: GPL-3.0-or-later
#include "TIcon.h"

#include "PictureFile.h"
#include "QtPictureReading.h"

void TIcon::LoadFromFile(std::string const& fileName)
{
    m_image = ReadWithQt(*OpenPictureFile(fileName), "ico", "Icon image is not valid");
}
