// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/formats/ByteSpan.h"

#include "platform/testing/FailureText.h"
#include "platform/testing/JpegFixtures.h"
#include "platform/testing/JpegTestPictures.h"
#include "platform/testing/PictureFiles.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

// Tests the reading of JPEG files in two steps: LoadFromFile takes the file and checks its header,
// and AssignTo decodes it into a bitmap. Fixtures encode known pictures and then damage them, so
// that each failure turns up in the step that should report it. FailureText turns an exception
// into its text, or into "(no failure)", which lets good and bad files share one table. Colours
// are compared with a tolerance because the compression is lossy.
TEST(TJPEGImage, decodesEveryKindOfFileAtFullSizeWithItsColours)
{
    struct Case {
        JpegKind Kind;
        bool Grayscale;
        TPixelFormat Format;
    };
    // CMYK and YCCK files come out as 24-bit pixels like the other colour files; grayscale alone
    // gives a palette bitmap.
    std::vector<Case> const cases {
        { JpegKind::Baseline, false, TPixelFormat::pf24bit },
        { JpegKind::Progressive, false, TPixelFormat::pf24bit },
        { JpegKind::Grayscale, true, TPixelFormat::pf8bit },
        { JpegKind::AdobeCmyk, false, TPixelFormat::pf24bit },
        { JpegKind::Ycck, false, TPixelFormat::pf24bit },
        { JpegKind::MarkerlessCmyk, false, TPixelFormat::pf24bit },
    };
    PictureDir dir;
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        TJPEGImage image;
        image.LoadFromFile(dir.Write("photo.jpg", EncodeJpeg(QuartersPicture(), c.Kind)));
        EXPECT_EQ(image.Width(), 40);
        EXPECT_EQ(image.Height(), 24);

        TBitmap bitmap;
        image.AssignTo(bitmap);

        ASSERT_EQ(bitmap.Width(), 40);
        ASSERT_EQ(bitmap.Height(), 24);
        EXPECT_EQ(bitmap.PixelFormat(), c.Format);
        if (c.Grayscale) {
            EXPECT_LE(bitmap.Image().colorCount(), 236);
        }
        for (QuarterColour const& quarter : Quarters) {
            // A grayscale file keeps just the brightness, so the expected colour has the quarter's
            // gray value in all three channels.
            QRgb const expected = c.Grayscale ? qRgb(qGray(quarter.Colour), qGray(quarter.Colour), qGray(quarter.Colour)) : quarter.Colour;
            EXPECT_TRUE(IsNear(bitmap.Image().pixel(quarter.Centre), expected, 4))
                << std::hex << bitmap.Image().pixel(quarter.Centre) << " for " << expected;
        }
    }
}

TEST(TJPEGImage, anEightBitDisplayGetsPaletteBitmapsOfAtMost236Colours)
{
    PictureDir dir;
    for (JpegKind kind : { JpegKind::Baseline, JpegKind::AdobeCmyk }) {
        TJPEGImage image;
        // Asks for palette output even from colour files, and is set before the file is loaded.
        image.PixelFormat = TJPEGPixelFormat::jf8Bit;
        image.LoadFromFile(dir.Write("photo.jpg", EncodeJpeg(QuartersPicture(), kind)));

        TBitmap bitmap;
        image.AssignTo(bitmap);

        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
        EXPECT_LE(bitmap.Image().colorCount(), 236);
        // The palette brings its own error on top of the compression, so the tolerance is wider
        // than for 24-bit output, and much wider for the CMYK file.
        EXPECT_TRUE(IsNear(bitmap.Image().pixel(Quarters[0].Centre), Quarters[0].Colour, kind == JpegKind::Baseline ? 8 : 64));
    }
}

TEST(TJPEGImage, failuresGiveTheirTextAndKeepThePreviousImage)
{
    PictureDir dir;
    QByteArray const photo = EncodeJpeg(QuartersPicture(), JpegKind::Baseline);
    struct Case {
        std::string Name;
        std::string FileName;
        std::string Text;
    };
    // These files must be refused by LoadFromFile itself. The huge one is the small photo with
    // another size written in its header, so the declared size alone has to trigger the refusal.
    std::vector<Case> const cases {
        { "not a JPEG", dir.Write("words.jpg", "just some words"), JpegError(JERR_NO_SOI) },
        { "empty file", dir.Write("empty.jpg", {}), JpegError(JERR_INPUT_EMPTY) },
        { "missing file", dir.Path("missing.jpg"), "Cannot open file " + dir.Path("missing.jpg") },
        { "declares 40000 x 40000 pixels", dir.Write("huge.jpg", WithDeclaredSize(photo, 40000, 40000)),
            "Picture is too large (40000x40000 pixels)" },
    };
    for (Case const& c : cases) {
        TJPEGImage image;
        image.LoadFromFile(dir.Write("before.jpg", photo));

        EXPECT_EQ(FailureText([&] { image.LoadFromFile(c.FileName); }), c.Text) << c.Name;

        // The width shows that the earlier header survived, and the decode below that the earlier
        // file data did too.
        EXPECT_EQ(image.Width(), 40) << c.Name;
        TBitmap bitmap;
        image.AssignTo(bitmap);
        EXPECT_EQ(bitmap.Height(), 24) << c.Name;
    }
}

TEST(TJPEGImage, aFileThatFailsPastItsHeaderLeavesTheBitmapUnchanged)
{
    PictureDir dir;
    TJPEGImage image;
    // This load stands outside FailureText and has to succeed: the missing tables come to light
    // when AssignTo decodes.
    image.LoadFromFile(dir.Write("tableless.jpg", WithoutQuantizationTables(EncodeJpeg(QuartersPicture(), JpegKind::Baseline))));
    // The bitmap starts with a picture of its own, so a decode that cleared or resized it before
    // failing would show.
    TBitmap bitmap(QuartersPicture());

    EXPECT_EQ(FailureText([&] { image.AssignTo(bitmap); }), JpegError(JERR_NO_QUANT_TABLE));

    EXPECT_EQ(bitmap.Image(), QuartersPicture());
}

TEST(TJPEGImage, aTruncatedFileStillDecodesWhatItHolds)
{
    PictureDir dir;
    QByteArray const photo = EncodeJpeg(CoordinatePicture(256, 256), JpegKind::Baseline);
    TJPEGImage image;
    // The header lies in the half that is kept, so the bitmap has its full size.
    image.LoadFromFile(dir.Write("cut.jpg", photo.left(photo.size() / 2)));

    TBitmap bitmap;
    image.AssignTo(bitmap);

    EXPECT_EQ(bitmap.Width(), 256);
    EXPECT_EQ(bitmap.Height(), 256);
    // A baseline file stores its blocks from the top down, so a pixel near the top is among the
    // data that was kept.
    EXPECT_TRUE(IsNear(bitmap.Image().pixel(20, 10), CoordinateColour(20, 10), 6));
}

TEST(TJPEGImage, progressiveFilesWithEndlessScansAreRefused)
{
    PictureDir dir;
    QByteArray const photo = EncodeJpeg(QuartersPicture(), JpegKind::Progressive);
    struct Case {
        int Repeats;
        std::string Text;
    };
    // Forty repeats stay within the bound. With 500, the other scans of the progressive file take
    // the count past it, and decoding stops with an error.
    for (Case const& c : { Case { 40, "(no failure)" }, Case { 500, "JPEG file has more than 500 scans" } }) {
        TJPEGImage image;
        image.LoadFromFile(dir.Write("scans.jpg", WithRepeatedFirstScan(photo, c.Repeats)));
        TBitmap bitmap;

        EXPECT_EQ(FailureText([&] { image.AssignTo(bitmap); }), c.Text) << c.Repeats;
    }
}

TEST(DecodeJpeg, refusesAPictureAboveTheBoundBeforeAllocatingIt)
{
    // 65000 is below libjpeg's own limit of 65500 per side, so the refusal has to come from the
    // program's bound. At 24 bits the pixels would take over 12 GB.
    QByteArray const huge = WithDeclaredSize(EncodeJpeg(QuartersPicture(), JpegKind::Baseline), 65000, 65000);
    // The span does not own the bytes, so the array must outlive it.
    std::span const bytes = ByteSpan(huge);

    EXPECT_EQ(FailureText([&] { DecodeJpeg(bytes, TJPEGPixelFormat::jf24Bit); }), "Picture is too large (65000x65000 pixels)");
}

// The decode for a preview reads every scan, so a file broken past its header
// fails as the whole decode fails on it.
TEST(TJPEGImage, aPreviewDecodeFailsAsTheWholeDecodeDoes)
{
    PictureDir dir;
    QByteArray const photo = EncodeJpeg(CoordinatePicture(256, 256), JpegKind::Progressive);
    struct Case {
        std::string Name;
        QByteArray File;
        std::string Text;
    };
    // A file cut short is no failure on either path: the scans that are there are decoded. The
    // other two load, then fail in AssignTo.
    std::vector<Case> const cases {
        { "no quantization tables", WithoutQuantizationTables(photo), JpegError(JERR_NO_QUANT_TABLE) },
        { "endless scans", WithRepeatedFirstScan(photo, 500), "JPEG file has more than 500 scans" },
        { "cut short", photo.left(photo.size() / 2), "(no failure)" },
    };
    for (Case const& c : cases) {
        // The default QSize is invalid and asks for no preview, which gives the whole decode to
        // compare with; it shows as -1 in the trace.
        for (QSize const preview : { QSize(), QSize(32, 24) }) {
            SCOPED_TRACE(c.Name + ", preview " + std::to_string(preview.width()));
            TJPEGImage image;
            image.LoadFromFile(dir.Write("photo.jpg", c.File));
            TBitmap bitmap;

            EXPECT_EQ(FailureText([&] { image.AssignTo(bitmap, { preview, QSize(100, 100) }); }), c.Text);
        }
    }
}
