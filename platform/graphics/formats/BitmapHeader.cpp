// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/BitmapHeader.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// Turns the first bytes of a bitmap file into a BitmapHeader, all values little-endian and all
// offsets counted from the file's start. The header size picks the layout that size and depth are
// read from; masks, palette count and the start of the rows follow, the last being worked out from
// the others. Each length is checked before the bytes it covers are read.
constexpr int InfoHeaderAt = 14;
constexpr int MasksAt = InfoHeaderAt + 40;
constexpr int ColoursUsedAt = InfoHeaderAt + 32;

// Bytes of masks stored after the info header: only a 40-byte header leaves
// them out of itself.
int64_t MaskBytesAfter(uint32_t headerSize, uint32_t compression)
{
    if (headerSize != BitmapHeader::InfoHeaderSize)
        return 0;
    if (compression == BitmapHeader::BitFields)
        return 12;
    return compression == BitmapHeader::AlphaBitFields ? 16 : 0;
}

}

std::optional<BitmapHeader> ReadBitmapHeader(QByteArray const& head)
{
    auto const* bytes = reinterpret_cast<uchar const*>(head.constData());
    // 18 bytes reach just past the header size field, the first value read.
    if (head.size() < InfoHeaderAt + 4 || !head.startsWith("BM"))
        return std::nullopt;
    BitmapHeader header;
    header.HeaderSize = qFromLittleEndian<quint32>(bytes + InfoHeaderAt);
    constexpr std::array<quint32, 5> KnownSizes { BitmapHeader::OldHeaderSize, 40, 64, 108, 124 };
    if (std::ranges::find(KnownSizes, header.HeaderSize) == KnownSizes.end() || head.size() < InfoHeaderAt + int64_t { header.HeaderSize })
        return std::nullopt;

    // 64 bits wide, so that the lowest 32-bit height, -2147483648, still has a positive absolute
    // value.
    int64_t height = 0;
    if (header.HeaderSize == BitmapHeader::OldHeaderSize) {
        header.Width = qFromLittleEndian<qint16>(bytes + 18);
        height = qFromLittleEndian<qint16>(bytes + 20);
        header.BitCount = qFromLittleEndian<quint16>(bytes + 24);
    } else {
        header.Width = qFromLittleEndian<qint32>(bytes + 18);
        height = qFromLittleEndian<qint32>(bytes + 22);
        header.BitCount = qFromLittleEndian<quint16>(bytes + 28);
        header.Compression = qFromLittleEndian<quint32>(bytes + 30);
    }
    header.Height = std::abs(height);
    header.TopDown = height < 0;
    if (header.Width <= 0 || header.Height == 0)
        return std::nullopt;

    int64_t const maskBytes = MaskBytesAfter(header.HeaderSize, header.Compression);
    bool const masksInHeader = header.HeaderSize >= 108;
    if (maskBytes > 0 && head.size() < MasksAt + maskBytes)
        return std::nullopt;
    // Headers of 108 bytes or more hold their masks at offset 54 too, so one loop reads both
    // kinds. 12 mask bytes give three masks and leave alpha zero.
    int const maskCount = masksInHeader ? 4 : static_cast<int>(maskBytes / 4);
    for (int i = 0; i < maskCount; ++i)
        header.Masks[static_cast<std::size_t>(i)] = qFromLittleEndian<quint32>(bytes + MasksAt + 4 * i);

    // An OS/2 1.x file has no count of its colours: its palette fills the gap
    // before its rows.
    if (header.HeaderSize != BitmapHeader::OldHeaderSize && header.BitCount >= 1 && header.BitCount <= 8) {
        uint32_t const used = qFromLittleEndian<quint32>(bytes + ColoursUsedAt);
        // With 8 bits and a used count of 0 this gives 256 entries, 1024 bytes, so after a 40-byte
        // header without masks the rows start at 14 + 40 + 1024 = 1078 or later.
        header.PaletteEntries = used != 0 ? int64_t { used } : int64_t { 1 } << header.BitCount;
    }
    // Rows never start inside the headers or the colour table, whatever the file says.
    header.PixelsAt = std::max<int64_t>(qFromLittleEndian<quint32>(bytes + 10),
        InfoHeaderAt + int64_t { header.HeaderSize } + maskBytes + 4 * header.PaletteEntries);
    return header;
}
