// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/testing/FailureText.h"
#include "platform/testing/JpegFixtures.h"
#include "platform/testing/PictureFiles.h"

#include <QFile>
#include <QTransform>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// What a viewer shows of `stored` for an EXIF orientation, by Qt's own turns
// and mirrors.
QImage Upright(QImage const& stored, int orientation)
{
    // Converted first so the result has one format whatever the decoder chose; the tests convert
    // their own picture to RGB32 before comparing.
    QImage const rgb = stored.convertToFormat(QImage::Format_RGB32);
    // A positive angle turns clockwise, so 151 x 300 becomes 300 x 151.
    QImage const quarter = rgb.transformed(QTransform().rotate(90));
    switch (orientation) {
    case 2:
        return rgb.mirrored(true, false);
    case 3:
        return rgb.mirrored(true, true);
    case 4:
        return rgb.mirrored(false, true);
    case 5:
        // The turn takes (x, y) to (height - 1 - y, x) and the mirror takes that to (y, x), a flip
        // about the main diagonal. Mirroring before the turn would give orientation 7 instead.
        return quarter.mirrored(true, false);
    case 6:
        return quarter;
    case 7:
        return quarter.mirrored(false, true);
    case 8:
        return rgb.transformed(QTransform().rotate(270));
    default:
        return rgb;
    }
}

// 300 rows: more than one band of the rows that are turned a quarter round, the
// last band short; odd sides, so no turn lines up with the blocks of the file.
QImage StoredPicture()
{
    // The sides also differ from each other, so a quarter turn shows in the width and height
    // alone.
    return CoordinatePicture(151, 300);
}

// Bytes read by this process so far, or -1 where the kernel does not count them.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    // The file holds a name and a number per line, such as "rchar: 4096". If it cannot be opened,
    // the first read fails and the loop never runs.
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return -1;
}

}

TEST(UprightJpeg, everyOrientationComesOutUprightOnBothPaths)
{
    PictureDir dir;
    for (JpegKind kind : { JpegKind::Baseline, JpegKind::Grayscale, JpegKind::AdobeCmyk }) {
        QByteArray const stored = EncodeJpeg(StoredPicture(), kind);
        for (TJPEGPixelFormat pixelFormat : { TJPEGPixelFormat::jf24Bit, TJPEGPixelFormat::jf8Bit }) {
            // The expected pixels come from the same compressed data without an orientation, so
            // compression losses are equal on both sides and the comparison can be exact.
            QImage const plain = DecodeJpeg(ByteSpan(stored), pixelFormat);
            for (int orientation = 1; orientation <= 8; ++orientation) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", 8-bit " + std::to_string(pixelFormat == TJPEGPixelFormat::jf8Bit)
                    + ", orientation " + std::to_string(orientation));
                TJPEGImage image;
                image.PixelFormat = pixelFormat;
                // Even orientations are written big-endian and odd ones little-endian, so both
                // byte orders are covered without doubling the runs.
                image.LoadFromFile(dir.Write("photo.jpg", WithApp1(stored, ExifBlock(orientation, orientation % 2 == 0))));
                TBitmap bitmap;
                image.AssignTo(bitmap);

                QImage const expected = Upright(plain, orientation);
                EXPECT_EQ(image.Width(), expected.width());
                EXPECT_EQ(image.Height(), expected.height());
                // Turning must not change the pixel format; the next check could not tell, since
                // it converts to RGB32.
                EXPECT_EQ(bitmap.Image().format(), plain.format());
                EXPECT_TRUE(bitmap.Image().convertToFormat(QImage::Format_RGB32) == expected);
            }
        }
    }
}

TEST(UprightJpeg, theSizeForTheLabelsIsUpright)
{
    QByteArray const stored = EncodeJpeg(StoredPicture(), JpegKind::Progressive);
    for (int orientation : { 1, 3, 6, 8 }) {
        JpegHeader const header = ReadJpegHeader(ByteSpan(WithApp1(stored, ExifBlock(orientation, true))));
        // Orientations 5 to 8 include a quarter turn, which swaps the sides; 3 is a half turn and
        // keeps them.
        bool const turned = orientation >= 5;
        EXPECT_EQ(header.Width, turned ? 300 : 151) << orientation;
        EXPECT_EQ(header.Height, turned ? 151 : 300) << orientation;
        EXPECT_EQ(header.Orientation, orientation);
    }
}

TEST(UprightJpeg, onlyTheFirstExifBlockCountsAndABrokenOneLoadsAsStored)
{
    QByteArray const stored = EncodeJpeg(StoredPicture(), JpegKind::Baseline);
    // The length is given because the text holds a zero byte, where a constructor without a length
    // would stop.
    QByteArray const xmp("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42);
    struct Case {
        std::string Name;
        QByteArray File;
        int Orientation;
    };
    // WithApp1 inserts right after the start of the image, so the block added last comes first in
    // the file: with 3 added and then 8, 8 counts. In an EXIF block the byte order mark is at
    // offset 6 and the directory's offset at 10. Cutting at 30 leaves just the tag of the
    // orientation entry.
    std::vector<Case> const cases {
        { "no EXIF", stored, 1 },
        { "XMP before EXIF", WithApp1(WithApp1(stored, ExifBlock(6, true)), xmp), 6 },
        { "two EXIF blocks", WithApp1(WithApp1(stored, ExifBlock(3, true)), ExifBlock(8, false)), 8 },
        { "cut short", WithApp1(stored, ExifBlock(6, true).left(30)), 1 },
        { "directory past the end", WithApp1(stored, ExifBlock(6, false).replace(10, 4, "\xF0\xFF\xFF\xFF")), 1 },
        { "broken byte order mark", WithApp1(stored, ExifBlock(6, true).replace(6, 2, "XX")), 1 },
        { "orientation 9", WithApp1(stored, ExifBlock(9, true)), 1 },
    };
    QImage const plain = DecodeJpeg(ByteSpan(stored), TJPEGPixelFormat::jf24Bit);
    for (Case const& c : cases) {
        QImage const decoded = DecodeJpeg(ByteSpan(c.File), TJPEGPixelFormat::jf24Bit);
        EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == Upright(plain, c.Orientation)) << c.Name;
    }
}

TEST(UprightJpeg, anOrientationHeldInAnyIntegerTypeTurnsThePicture)
{
    QByteArray const stored = EncodeJpeg(StoredPicture(), JpegKind::Baseline);
    QImage const expected = Upright(DecodeJpeg(ByteSpan(stored), TJPEGPixelFormat::jf24Bit), 6);
    for (NamedExifLayout const& layout : OrientationLayouts) {
        // Big-endian order makes the type matter: a LONG 6 is 00 00 00 06, whose first two bytes
        // read as a SHORT would give 0.
        QByteArray const file = WithApp1(stored, ExifBlock(6, true, layout.Layout));
        JpegHeader const header = ReadJpegHeader(ByteSpan(file));
        EXPECT_EQ(header.Width, 300) << layout.Name;
        EXPECT_EQ(header.Height, 151) << layout.Name;
        QImage const decoded = DecodeJpeg(ByteSpan(file), TJPEGPixelFormat::jf24Bit);
        EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == expected) << layout.Name;
    }
}

TEST(TJPEGImage, aLargeFileThatIsNoJpegFailsBeforeItIsReadWhole)
{
    if (BytesReadSoFar() < 0)
        GTEST_SKIP() << "this kernel does not count the bytes a process reads";
    PictureDir dir;
    // 512 MiB of zeros that take no disk space: reading them whole would show
    // in the count.
    std::string const zeros = dir.Write("zeros.jpg", {});
    ASSERT_TRUE(QFile::resize(QString::fromStdString(zeros), qint64 { 512 } << 20));
    TJPEGImage image;
    // Counted from here, so what the process read earlier stays out of the difference.
    long long const start = BytesReadSoFar();

    EXPECT_EQ(FailureText([&] { image.LoadFromFile(zeros); }), JpegError(JERR_NO_SOI));

    // The limit of 1 MiB is 1/512 of the file, which leaves room for a first buffer and for
    // reading the counter itself.
    EXPECT_LT(BytesReadSoFar() - start, 1 << 20);
}
