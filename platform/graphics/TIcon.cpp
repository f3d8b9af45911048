// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TIcon.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/formats/IconMask.h"
#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/QtPictureReading.h"

namespace {

constexpr char const* InvalidIconText = "Icon image is not valid";

}

void TIcon::LoadFromFile(std::string const& fileName)
{
    std::unique_ptr<QFile> const file = OpenPictureFile(fileName);
    // Read into a local image, so that an exception here or below leaves m_image as it was.
    QImage image = WithIconMask(*file, ReadWithQt(*file, "ico", InvalidIconText));
    // A null image counts as a failed read, so a load that succeeds leaves the icon with pixels.
    if (image.isNull())
        throw EInvalidGraphic(InvalidIconText);
    m_image = std::move(image);
}
