// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PictureLoading.h"

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureLimits.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/JpegFixtures.h"
#include "platform/testing/JpegTestPictures.h"
#include "platform/testing/PictureFiles.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

namespace {

// The start window's side of a load: its picture, its one JPEG image object,
// and a count of the picture's change events.
struct StartWindow {
    PictureDir Dir;
    TPicture Picture;
    TJPEGImage JpegImage;
    int Changes = 0;

    StartWindow()
    {
        Picture.OnChange = [this] { ++Changes; };
    }

    // The error text of loading `fileName`, or "(no failure)".
    std::string Load(std::string const& fileName)
    {
        return FailureText([&] { LoadPictureFile(fileName, Picture, JpegImage, {}); });
    }
};

QByteArray Photo()
{
    return EncodeJpeg(QuartersPicture(), JpegKind::Baseline);
}

}

TEST(LoadPictureFile, aJpegNamedDotJpgBecomesABitmapOfItsFullSize)
{
    StartWindow window;

    EXPECT_EQ(window.Load(window.Dir.Write("photo.jpg", Photo())), "(no failure)");

    auto const* bitmap = dynamic_cast<TBitmap*>(window.Picture.Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(window.Picture.Width(), 40);
    EXPECT_EQ(window.Picture.Height(), 24);
    EXPECT_EQ(window.JpegImage.Width(), 40);
    EXPECT_EQ(window.Changes, 1);
}

TEST(LoadPictureFile, otherJpegNamesTakeTheGenericPathAndStillGiveTheSameBitmap)
{
    StartWindow reference;
    reference.Load(reference.Dir.Write("photo.jpg", Photo()));
    QImage const expected = reference.Picture.Bitmap().Image();

    for (char const* name : { "photo.JPG", "photo.jpeg", "photo.Jpg" }) {
        StartWindow window;
        window.Load(window.Dir.Write(name, Photo()));
        ASSERT_NE(dynamic_cast<TJPEGImage*>(window.Picture.Graphic()), nullptr) << name;
        EXPECT_EQ(window.JpegImage.Width(), 0) << name;

        EXPECT_EQ(window.Picture.Bitmap().Image(), expected) << name;
    }
}

// Every way a load can fail, on the JPEG path (".jpg") and the generic one,
// each after a picture that came the JPEG way (a bitmap) and one that came the
// generic way (a JPEG graphic): the error names the fault and the picture
// stays as it was.
TEST(LoadPictureFile, failuresGiveTheirTextAndKeepThePreviousPicture)
{
    QByteArray const photo = Photo();
    QByteArray const bitmap = QtBitmapFile(CoordinatePicture(96, 64));
    QByteArray const gif = QByteArray::fromHex( // one white pixel; Qt would hand it to its GIF reader
        "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
    // Read with the oldest header's 16-bit fields, these would make a 100 x 60
    // picture of one bit per pixel, almost all of it missing; read as 32-bit
    // fields, the width is negative.
    QByteArray oddHeader = BitmapFile(static_cast<int>(0xFFC40064), 0x10001, 0, 0, {}, QByteArray(40, '\0'));
    oddHeader[14] = 52;
    // A file that does not say where its rows start still has them after its
    // headers, so it lacks rows as soon as it lacks a byte.
    QByteArray withoutPixelOffset = bitmap;
    withoutPixelOffset.replace(10, 4, QByteArray(4, '\0'));
    QByteArray const sixteenColours = QtBitmapFile(
        CoordinatePicture(96, 64).convertToFormat(QImage::Format_Indexed8, QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 0, 0) }));
    int64_t const tooLong = MaxPictureFileBytes + 1;
    std::string const cannotOpen = "Cannot open file %s";
    std::string const notABitmap = "Bitmap image is not valid";
    std::string const tooManyBytes = "Picture file is too large (" + std::to_string(tooLong) + " bytes)";

    struct Case {
        std::string Name; // of the file to load, in the test's directory
        PictureDir::Maker Make;
        std::string Text; // "%s" stands for the file's path
    };
    std::vector<Case> cases {
        // Nothing a picture can be read from.
        { "missing.jpg", PictureDir::Nothing(), cannotOpen },
        { "missing.bmp", PictureDir::Nothing(), cannotOpen },
        { "folder.jpg", PictureDir::Directory(), cannotOpen },
        { "folder.bmp", PictureDir::Directory(), cannotOpen },
        { "pipe.jpg", PictureDir::FifoWithoutWriter(), cannotOpen },
        { "pipe.bmp", PictureDir::FifoWithoutWriter(), cannotOpen },
        { "link.jpg", PictureDir::LinkTo("gone.jpg"), cannotOpen },
        { "link.bmp", PictureDir::LinkTo("gone.bmp"), cannotOpen },
        // Something that is no picture of its kind.
        { "empty.jpg", PictureDir::Holding({}), JpegError(JERR_INPUT_EMPTY) },
        { "empty.bmp", PictureDir::Holding({}), notABitmap },
        { "words.jpg", PictureDir::Holding("not a picture"), JpegError(JERR_NO_SOI) },
        { "words.bmp", PictureDir::Holding("not a picture"), notABitmap },
        { "gif.jpg", PictureDir::Holding(gif), JpegError(JERR_NO_SOI) },
        { "gif.bmp", PictureDir::Holding(gif), notABitmap },
        { "odd-header.jpg", PictureDir::Holding(oddHeader), JpegError(JERR_NO_SOI) },
        { "odd-header.bmp", PictureDir::Holding(oddHeader), notABitmap },
        { "notes.txt", PictureDir::Holding("any"), "Unknown picture file extension (.txt)" },
        // A picture broken on the way: in its header, or past it in its pixels.
        { "cut.jpg", PictureDir::Holding(photo.left(20)), JpegError(JERR_NO_IMAGE) },
        { "cut.bmp", PictureDir::Holding(bitmap.left(20)), notABitmap },
        { "tableless.jpg", PictureDir::Holding(WithoutQuantizationTables(photo)), JpegError(JERR_NO_QUANT_TABLE) },
        { "tableless.JPG", PictureDir::Holding(WithoutQuantizationTables(photo)), JpegError(JERR_NO_QUANT_TABLE) },
        // A bitmap's rows are counted in its header: one missing a row is broken.
        { "cut-pixels.bmp", PictureDir::Holding(bitmap.left(bitmap.size() - 100)), notABitmap },
        { "cut-16-colours.bmp", PictureDir::Holding(sixteenColours.left(sixteenColours.size() - 100)), notABitmap },
        { "cut-without-pixel-offset.bmp", PictureDir::Holding(withoutPixelOffset.left(withoutPixelOffset.size() - 1)),
            notABitmap },
        // Beyond the program's bounds, refused before the pixels are read.
        { "huge.bmp", PictureDir::Holding(BitmapFile(100000, 100000, 24, 0, {}, QByteArray(64, '\0'))),
            "Picture is too large (100000x100000 pixels)" },
        { "huge.jpg", PictureDir::Holding(WithDeclaredSize(photo, 65500, 65500)), "Picture is too large (65500x65500 pixels)" },
        { "huge.jpeg", PictureDir::Holding(WithDeclaredSize(photo, 65500, 65500)), "Picture is too large (65500x65500 pixels)" },
        { "beyond-the-format.jpg", PictureDir::Holding(WithDeclaredSize(photo, 65535, 65535)), JpegError(JERR_IMAGE_TOO_BIG) },
        { "long.jpg", PictureDir::Stretched(photo, tooLong), tooManyBytes },
        { "long.bmp", PictureDir::Stretched(bitmap, tooLong), tooManyBytes },
        { "long.ico", PictureDir::Stretched(QtPictureFile(QuartersPicture(), "ico"), tooLong), tooManyBytes },
    };
    if (::geteuid() != 0) { // root reads any file, whatever its permissions
        cases.push_back({ "secret.jpg", PictureDir::Unreadable(photo), cannotOpen });
        cases.push_back({ "secret.bmp", PictureDir::Unreadable(bitmap), cannotOpen });
    }
    for (Case const& c : cases) {
        for (char const* previous : { "before.jpg", "before.JPG" }) {
            SCOPED_TRACE(c.Name + " after " + previous);
            StartWindow window;
            ASSERT_EQ(window.Load(window.Dir.Write(previous, photo)), "(no failure)");
            TGraphic const* const before = window.Picture.Graphic();
            QImage const pixelsBefore = before->ToImage();
            window.Changes = 0;
            c.Make(window.Dir, c.Name);
            std::string const fileName = window.Dir.Path(c.Name);

            EXPECT_EQ(window.Load(fileName), NamingFile(c.Text, fileName));

            EXPECT_EQ(window.Picture.Graphic(), before);
            EXPECT_EQ(window.Picture.Graphic()->ToImage(), pixelsBefore);
            EXPECT_EQ(window.Changes, 0);
        }
    }
}

// A JPEG decoder meeting the end of the data early warns and fills the rest in
// grey, so the player sees what the file holds.
TEST(LoadPictureFile, aJpegCutShortInItsPixelsShowsWhatItHolds)
{
    QImage const picture = CoordinatePicture(96, 64);
    for (auto const& [name, kind] : { std::pair { "cut.jpg", JpegKind::Baseline }, std::pair { "cut.JPG", JpegKind::Grayscale } }) {
        StartWindow window;
        QByteArray const whole = EncodeJpeg(picture, kind);

        EXPECT_EQ(window.Load(window.Dir.Write(name, whole.left(whole.size() - 100))), "(no failure)") << name;

        EXPECT_EQ(window.Picture.Width(), 96) << name;
        EXPECT_EQ(window.Picture.Height(), 64) << name;
    }
}

TEST(LoadPictureFile, unusualNamesLoadAndShowAsTheyAreInErrorTexts)
{
    std::vector<std::string> const names {
        "holiday photo 2024",
        "кот на крыше",
        "it's a \"quoted\" name",
        "100% <b>bold & $HOME `ls` ;|*? #~",
        "back\\slash, colon: and [brackets]",
        "-starts with a dash",
        "  spaces around  ",
        "émoji 🐈 and ünïcödé",
    };
    for (std::string const& name : names) {
        for (std::string const extension : { ".jpg", ".bmp" }) {
            StartWindow window;
            QByteArray const file = extension == ".jpg" ? Photo() : QtBitmapFile(QuartersPicture());

            EXPECT_EQ(window.Load(window.Dir.Write(name + extension, file)), "(no failure)") << name << extension;
            EXPECT_EQ(window.Picture.Width(), 40) << name << extension;

            std::string const missing = window.Dir.Path("missing " + name + extension);
            EXPECT_EQ(window.Load(missing), "Cannot open file " + missing) << name << extension;
        }
    }
}
