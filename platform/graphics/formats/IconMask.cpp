// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/IconMask.h"

#include <QtEndian>

namespace {

constexpr int DirectoryBytes = 6; // reserved, type, image count
constexpr int EntryBytes = 16;
// Qt reads the 40 bytes of a bitmap info header and the rows right after them.
constexpr int InfoHeaderBytes = 40;
constexpr char PngSignature[] = "\x89PNG\r\n\x1A\n";

int64_t RowBytes(int64_t width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// Clears every pixel whose mask bit is set; the mask's rows are stored bottom-up.
QImage Masked(QImage image, QByteArray const& mask, int64_t maskRowBytes)
{
    image.convertTo(QImage::Format_ARGB32);
    int const height = image.height();
    for (int y = 0; y < height; ++y) {
        auto const* bits = reinterpret_cast<uchar const*>(mask.constData()) + (height - 1 - y) * maskRowBytes;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((bits[x / 8] >> (7 - x % 8)) & 1)
                line[x] &= 0x00FFFFFF;
        }
    }
    return image;
}

}

QImage WithIconMask(QIODevice& file, QImage image)
{
    if (!file.seek(0))
        return {};
    QByteArray const directory = file.read(DirectoryBytes + EntryBytes);
    if (directory.size() != DirectoryBytes + EntryBytes)
        return {};
    auto const* entry = reinterpret_cast<uchar const*>(directory.constData()) + DirectoryBytes;
    quint32 const imageAt = qFromLittleEndian<quint32>(entry + 12);
    QByteArray const header = file.seek(imageAt) ? file.read(InfoHeaderBytes) : QByteArray();
    if (header.startsWith(PngSignature))
        return image;
    if (header.size() != InfoHeaderBytes)
        return {};
    auto const* info = reinterpret_cast<uchar const*>(header.constData());
    int const bitCount = qFromLittleEndian<quint16>(info + 14);
    // The entry's bit count stands in for a header that gives none, as Qt reads it.
    if ((bitCount != 0 ? bitCount : qFromLittleEndian<quint16>(entry + 6)) != 24)
        return image;

    // The entry's size, or the header's for an icon of 256 pixels (stored as 0);
    // the header's height counts the mask's rows too.
    int64_t const width = entry[0] != 0 ? entry[0] : int64_t { qFromLittleEndian<qint32>(info + 4) };
    int64_t const height = entry[1] != 0 ? entry[1] : int64_t { qFromLittleEndian<qint32>(info + 8) } / 2;
    if (width != image.width() || height != image.height())
        return {};
    int64_t const maskRowBytes = RowBytes(width, 1);
    int64_t const maskAt = int64_t { imageAt } + InfoHeaderBytes + height * RowBytes(width, 24);
    QByteArray const mask = file.seek(maskAt) ? file.read(height * maskRowBytes) : QByteArray();
    if (mask.size() != height * maskRowBytes)
        return {};
    return Masked(std::move(image), mask, maskRowBytes);
}
