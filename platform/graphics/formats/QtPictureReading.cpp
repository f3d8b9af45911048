// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/QtPictureReading.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <QImageReader>

namespace {

// Qt refuses images above 128 MiB by default, which would refuse pictures our
// bound accepts; at 4 bytes per pixel the bound itself is the limit.
constexpr int QtAllocationLimitMiB = static_cast<int>(MaxPicturePixels * 4 / (1024 * 1024));

}

QImage ReadWithQt(QIODevice& file, char const* format, char const* invalidText)
{
    QImageReader::setAllocationLimit(QtAllocationLimitMiB);
    QImageReader reader(&file, format);
    // Only the named format: Qt would otherwise hand content it does not
    // recognise as that format to whichever other reader claims it, so a GIF
    // named .bmp would load, through a reader the program does not vouch for.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        throw EInvalidGraphic(invalidText);
    // A reader that cannot tell the size before decoding is still held to the
    // bound by the allocation limit above.
    if (QSize const size = reader.size(); size.isValid())
        CheckPictureSize(size.width(), size.height());
    // A reader that fails part way can leave the rows it wrote, and the rest
    // unset, in the picture: only its word that it succeeded counts.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw EInvalidGraphic(invalidText);
    CheckPictureSize(image.width(), image.height());
    return image;
}
