// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/ExifOrientation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace {

constexpr std::array<unsigned char, 6> ExifSignature { 'E', 'x', 'i', 'f', 0, 0 };
constexpr uint16_t OrientationTag = 0x0112;
constexpr std::size_t DirectoryEntryBytes = 12;

// The width in bytes of a value of each of TIFF's integer types. A signed
// type's values are read as unsigned ones: an orientation's bits are the same
// either way, and a negative value reads as a number above 8, which is no
// orientation either.
struct IntegerType {
    uint16_t Type;
    std::size_t Width;
};
constexpr std::array<IntegerType, 6> IntegerTypes { {
    { 1, 1 }, // BYTE
    { 3, 2 }, // SHORT
    { 4, 4 }, // LONG
    { 6, 1 }, // SBYTE
    { 8, 2 }, // SSHORT
    { 9, 4 }, // SLONG
} };

// The width of a value of `type`, or 0 when it is no integer type.
std::size_t IntegerWidth(uint16_t type)
{
    auto const found = std::find_if(IntegerTypes.begin(), IntegerTypes.end(), [&](IntegerType const& t) { return t.Type == type; });
    return found == IntegerTypes.end() ? 0 : found->Width;
}

// The TIFF structure after the signature, read in the byte order its header
// names. Every read is checked against the block and gives nothing past it.
class TiffReader {
public:
    explicit TiffReader(std::span<unsigned char const> tiff)
        : m_tiff(tiff)
    {
    }

    // Reads the byte order mark and the magic number 42; false for anything else.
    bool ReadByteOrder()
    {
        if (m_tiff.size() < 4)
            return false;
        if (m_tiff[0] == 'I' && m_tiff[1] == 'I')
            m_bigEndian = false;
        else if (m_tiff[0] == 'M' && m_tiff[1] == 'M')
            m_bigEndian = true;
        else
            return false;
        return U16(2) == 42;
    }

    std::optional<uint8_t> U8(std::size_t at) const
    {
        if (at >= m_tiff.size())
            return std::nullopt;
        return m_tiff[at];
    }

    std::optional<uint16_t> U16(std::size_t at) const
    {
        if (at > m_tiff.size() || m_tiff.size() - at < 2)
            return std::nullopt;
        uint16_t const a = m_tiff[at], b = m_tiff[at + 1];
        return static_cast<uint16_t>(m_bigEndian ? a << 8 | b : b << 8 | a);
    }

    std::optional<uint32_t> U32(std::size_t at) const
    {
        std::optional<uint16_t> const first = U16(at), second = U16(at + 2);
        if (!first || !second)
            return std::nullopt;
        return m_bigEndian ? uint32_t { *first } << 16 | *second : uint32_t { *second } << 16 | *first;
    }

private:
    std::span<unsigned char const> m_tiff;
    bool m_bigEndian = false;
};

// The first value of a directory entry of integers, whatever their type.
// Values of four bytes or fewer in all are held in the entry's value field;
// more are stored where that field points.
std::optional<uint32_t> FirstValue(TiffReader const& tiff, std::size_t entry)
{
    std::optional<uint16_t> const type = tiff.U16(entry + 2);
    std::optional<uint32_t> const count = tiff.U32(entry + 4);
    if (!type || !count || *count == 0)
        return std::nullopt;
    std::size_t const width = IntegerWidth(*type);
    if (width == 0)
        return std::nullopt;
    std::size_t at = entry + 8;
    if (uint64_t { *count } * width > 4) {
        std::optional<uint32_t> const offset = tiff.U32(at);
        if (!offset)
            return std::nullopt;
        at = *offset;
    }
    if (width == 1)
        return tiff.U8(at);
    if (width == 2)
        return tiff.U16(at);
    return tiff.U32(at);
}

std::optional<uint32_t> OrientationInFirstDirectory(TiffReader const& tiff)
{
    std::optional<uint32_t> const directory = tiff.U32(4);
    if (!directory)
        return std::nullopt;
    std::optional<uint16_t> const entries = tiff.U16(*directory);
    if (!entries)
        return std::nullopt;
    // A count larger than the block allows stops at its end, where U16 fails.
    for (std::size_t i = 0; i < *entries; ++i) {
        std::size_t const entry = std::size_t { *directory } + 2 + i * DirectoryEntryBytes;
        std::optional<uint16_t> const tag = tiff.U16(entry);
        if (!tag)
            return std::nullopt;
        if (*tag != OrientationTag)
            continue;
        return FirstValue(tiff, entry);
    }
    return std::nullopt;
}

}

bool IsExifBlock(std::span<unsigned char const> app1)
{
    return app1.size() >= ExifSignature.size() && std::equal(ExifSignature.begin(), ExifSignature.end(), app1.begin());
}

int ExifOrientation(std::span<unsigned char const> app1)
{
    if (!IsExifBlock(app1))
        return 1;
    TiffReader tiff(app1.subspan(ExifSignature.size()));
    if (!tiff.ReadByteOrder())
        return 1;
    std::optional<uint32_t> const orientation = OrientationInFirstDirectory(tiff);
    return orientation && *orientation >= 1 && *orientation <= 8 ? static_cast<int>(*orientation) : 1;
}
