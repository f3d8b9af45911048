// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/ExifOrientation.h"

#include "platform/testing/JpegFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that the orientation is read from an EXIF block and that a block which is damaged or
// holds no usable value gives 1. ExifBlock builds a valid block, Patched overwrites bytes of it or
// left() shortens it, and OrientationOf hands the bytes to the reader. The offsets below mirror
// the layout ExifBlock writes: if that changes, they must follow, or the patches hit other fields
// and cases pass for the wrong reason.
int OrientationOf(QByteArray const& block)
{
    return ExifOrientation(ByteSpan(block));
}

// Offsets into ExifBlock's bytes: the TIFF header follows the six bytes of
// "Exif\0\0"; the orientation is the second of the first directory's entries.
constexpr int Tiff = 6;
constexpr int DirectoryOffset = Tiff + 4;
constexpr int EntryCount = Tiff + 8;
// The entry count takes two bytes and the first entry twelve: 8 + 2 + 12 = 22. Inside an entry the
// tag is at 0, the type at 2, the count at 4 and the value at 8.
constexpr int OrientationEntry = Tiff + 22;
constexpr int NextDirectory = Tiff + 34;

// A big-endian block with `bytes` written over it at `at`.
QByteArray Patched(int at, QByteArray const& bytes, int orientation = 6)
{
    // As many bytes go as come in, so the block keeps its length and the offsets stay right for a
    // second patch.
    return ExifBlock(orientation, true).replace(at, bytes.size(), bytes);
}

}

TEST(ExifOrientation, readsEveryOrientationInBothByteOrders)
{
    for (bool bigEndian : { false, true }) {
        for (int orientation = 1; orientation <= 8; ++orientation)
            EXPECT_EQ(OrientationOf(ExifBlock(orientation, bigEndian)), orientation) << orientation << (bigEndian ? " MM" : " II");
    }
}

TEST(ExifOrientation, readsTheFirstValueOfEveryIntegerTypeSignedOrNot)
{
    for (NamedExifLayout const& layout : OrientationLayouts) {
        for (bool bigEndian : { false, true })
            EXPECT_EQ(OrientationOf(ExifBlock(6, bigEndian, layout.Layout)), 6) << layout.Name << (bigEndian ? " MM" : " II");
    }
}

TEST(ExifOrientation, aBlockItCannotTrustMeansAsStored)
{
    struct Case {
        std::string Name;
        QByteArray Block;
    };
    // Bytes containing a zero are given with their length, since a QByteArray made from a plain
    // literal ends at the first zero. Most blocks start from orientation 6, so a reader that
    // overlooks the damage answers 6, not 1.
    std::vector<Case> const cases {
        { "empty", {} },
        { "not EXIF", QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42) },
        { "signature without its second zero", Patched(5, "x") },
        { "cut inside the TIFF header", ExifBlock(6, true).left(Tiff + 6) },
        { "cut inside the orientation entry", ExifBlock(6, true).left(OrientationEntry + 9) },
        { "unknown byte order mark", Patched(Tiff, "MI") },
        { "byte order mark of the other order", Patched(Tiff, "II") },
        { "magic number not 42", Patched(Tiff + 2, QByteArray("\0\x2B", 2)) },
        { "directory past the end", Patched(DirectoryOffset, "\xFF\xFF\xFF\xF0") },
        { "directory at the last byte", Patched(DirectoryOffset, QByteArray("\0\0\0\x25", 4)) },
        { "more entries than the block holds, none the orientation",
            Patched(EntryCount, "\xFF\xFF").replace(OrientationEntry, 2, QByteArray("\x01\x13", 2)) },
        { "orientation only in a next directory that loops back to the first",
            Patched(OrientationEntry, QByteArray("\x01\x13", 2)).replace(NextDirectory, 4, QByteArray("\0\0\0\x08", 4)) },
        { "orientation as a RATIONAL", ExifBlock(6, true, { 5, 1 }) },
        // Little-endian, their first byte is 6: only a reader that takes the
        // type's whole width sees a negative number.
        { "orientation -250 as an SSHORT", ExifBlock(-250, false, { 8, 1 }) },
        { "orientation -250 as an SLONG", ExifBlock(-250, false, { 9, 1 }) },
        { "no orientation value", ExifBlock(6, true, { 3, 0 }) },
        { "values past the end", Patched(OrientationEntry + 8, QByteArray("\0\0\xFF\xF0", 4)).replace(OrientationEntry + 4, 4, QByteArray("\0\0\0\x03", 4)) },
        { "orientation 0", ExifBlock(0, true) },
        { "orientation 9", ExifBlock(9, false) },
        { "orientation 0x0106", ExifBlock(0x0106, true) },
    };
    // For 0x0106 a reader that kept only the low byte would answer 6.
    for (Case const& c : cases)
        EXPECT_EQ(OrientationOf(c.Block), 1) << c.Name;
}
