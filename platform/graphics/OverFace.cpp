// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/OverFace.h"

namespace {

// Makes pictures opaque by mixing each colour channel with a face colour according to alpha.
// Palette images have only their colour table blended, images without alpha are just converted,
// and the rest are blended pixel by pixel. Both blending paths share one per-pixel rule, so they
// round alike.
int Blend(int channel, int faceChannel, int alpha)
{
    // Adding 127 rounds to nearest: 200 over 100 at alpha 128 gives 38427 / 255 = 150.
    return (channel * alpha + faceChannel * (255 - alpha) + 127) / 255;
}

}

QRgb OverFace(QRgb pixel, TColor face)
{
    int const alpha = qAlpha(pixel);
    if (alpha == 255)
        return pixel;
    return qRgb(Blend(qRed(pixel), qRed(face), alpha), Blend(qGreen(pixel), qGreen(face), alpha),
        Blend(qBlue(pixel), qBlue(face), alpha));
}

QList<QRgb> OpaqueColorTable(QList<QRgb> table, int size, TColor face)
{
    table.resize(size, clBlack);
    for (QRgb& colour : table)
        colour = OverFace(colour, face);
    return table;
}

QImage OpaqueOverFace(QImage const& image, TColor face)
{
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB) {
        // The colour table is laid over the face instead of every pixel.
        QImage opaque = image;
        // The table gets 2 entries at 1 bit per pixel and 256 at 8.
        opaque.setColorTable(OpaqueColorTable(image.colorTable(), 1 << image.depth(), face));
        return opaque.convertToFormat(QImage::Format_RGB32);
    }
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // The blend multiplies by alpha itself, so it needs unpremultiplied pixels.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        auto* const line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] = OverFace(line[x], face);
    }
    // Every pixel is opaque now; the same memory is read as opaque pixels.
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    return opaque;
}
