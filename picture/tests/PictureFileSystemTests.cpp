/*
 * Writes good, broken, oversized and unreadable picture files and checks what loading each of them
 * gives: the exact error text or a picture of the right size. Every load goes through a
 * LoadedWindow, which already holds a 7 x 5 picture and counts the changes announced after that.
 * Its Load turns an Exception into its text, so success and failure are compared as strings, and
 * KeptThePicture then shows whether a failure left the old picture alone. Most cases run under
 * both ".jpg" and ".bmp", since the extension chooses between the JPEG path and the generic
 * loader.
 */
#include "PictureLoading.h"

#include "Exception.h"
#include "JpegFileFormats.h"
#include "JpegFixtures.h"
#include "JpegTestPictures.h"
#include "PictureFiles.h"
#include "PictureLimits.h"
#include "TBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The content matches the loader that the extension selects; any extension but ".jpg" gets a
// bitmap.
QByteArray GoodFile(std::string const& extension)
{
    return extension == ".jpg" ? EncodeJpeg(QuartersPicture(), JpegKind::Baseline) : QtBitmapFile(QuartersPicture());
}

// The start window's picture with a good picture already in it, so every
// failure can be seen to leave that picture alone.
struct LoadedWindow {
    PictureDir Dir;
    TPicture Picture;
    TJPEGImage JpegImage;
    int Changes = 0;

    LoadedWindow()
    {
        // The generic loader knows "jpeg" files through this registration, which the cases named
        // ".jpeg" and ".JPG" need. Repeating it for each window changes nothing.
        RegisterJpegFileFormats();
        Picture.Assign(TBitmap(CoordinatePicture(7, 5)));
        // Set after the first Assign, so that one is not counted and Changes starts at 0. The
        // lambda holds `this`, so a window must stay where it was made.
        Picture.OnChange = [this] { ++Changes; };
    }

    // The error text of loading `fileName`, or "(loaded)".
    std::string Load(std::string const& fileName)
    {
        // Only Exception becomes a text; anything else thrown leaves Load and fails the test.
        try {
            LoadPictureFile(fileName, Picture, JpegImage);
        } catch (Exception const& error) {
            return error.what();
        }
        return "(loaded)";
    }

    // The count catches a picture that was replaced by another of the same size, which the width
    // and height alone would miss.
    bool KeptThePicture() const { return Changes == 0 && Picture.Width() == 7 && Picture.Height() == 5; }
};

// Built from the names in jerror.h, as the numbers behind them belong to the libjpeg headers in
// use.
std::string JpegError(int code)
{
    return "JPEG error #" + std::to_string(code);
}

}

TEST(PictureFromTheFileSystem, whatIsNoReadablePictureFileFailsWithItsTextAndKeepsThePicture)
{
    struct Case {
        std::string Name;
        std::function<std::string(PictureDir const&, std::string const& extension)> Make; // returns the name to load
        std::string JpegText;                                                             // "%s" stands for that name
        std::string BitmapText;
    };
    std::string const cannotOpen = "Cannot open file %s";
    std::vector<Case> const cases {
        { "missing", [](PictureDir const& dir, std::string const& ext) { return dir.Path("missing" + ext); }, cannotOpen, cannotOpen },
        { "directory", [](PictureDir const& dir, std::string const& ext) {
             ::mkdir(dir.Path("folder" + ext).c_str(), 0755);
             // On Linux a directory can be opened for reading, so a successful open alone does not
             // prove there is a file to load.
             return dir.Path("folder" + ext); },
            cannotOpen, cannotOpen },
        { "FIFO with no writer", [](PictureDir const& dir, std::string const& ext) {
             ::mkfifo(dir.Path("pipe" + ext).c_str(), 0644);
             // A plain blocking open for reading would wait here for a writer and hang the test;
             // the load has to fail instead.
             return dir.Path("pipe" + ext); },
            cannotOpen, cannotOpen },
        { "link to nowhere", [](PictureDir const& dir, std::string const& ext) {
             ::symlink(dir.Path("gone" + ext).c_str(), dir.Path("link" + ext).c_str());
             // The link exists but its target is never made, so following it finds no file.
             return dir.Path("link" + ext); },
            cannotOpen, cannotOpen },
        { "empty", [](PictureDir const& dir, std::string const& ext) { return dir.Write("empty" + ext, {}); },
            JpegError(JERR_INPUT_EMPTY), "Bitmap image is not valid" },
        { "cut short in its header", [](PictureDir const& dir, std::string const& ext) {
             // In a bitmap 20 bytes are the 14-byte file header and 6 bytes of the next one. In a
             // JPEG they end before any scan, which libjpeg reports as a file with no image.
             return dir.Write("cut" + ext, GoodFile(ext).left(20)); },
            JpegError(JERR_NO_IMAGE), "Bitmap image is not valid" },
        { "GIF picture", [](PictureDir const& dir, std::string const& ext) {
             // One white pixel; Qt would hand it to its GIF reader.
             return dir.Write("gif" + ext, QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b")); },
            JpegError(JERR_NO_SOI), "Bitmap image is not valid" },
        { "bitmap header of no known size", [](PictureDir const& dir, std::string const& ext) {
             // Read with the oldest header's 16-bit fields, these would make a
             // 100 x 60 picture of one bit per pixel, almost all of it missing;
             // read as 32-bit fields, the width is negative.
             QByteArray file = BitmapFile(static_cast<int>(0xFFC40064), 0x10001, 0, 0, {}, QByteArray(40, '\0'));
             // Byte 14 is the low byte of the second header's size, which is 12 for the oldest
             // kind and 40 for the common one. The width given above splits into the 16-bit fields
             // 100 and 0xFFC4, which is -60, or 60 rows stored top down; 0x10001 splits into one
             // plane and one bit per pixel.
             file[14] = 52;
             return dir.Write("odd-header" + ext, file); },
            JpegError(JERR_NO_SOI), "Bitmap image is not valid" },
    };
    for (Case const& c : cases) {
        for (std::string const extension : { ".jpg", ".bmp" }) {
            // A new window for each load, so a picture or a count left by one case cannot hide the
            // failure of the next.
            LoadedWindow window;
            std::string const fileName = c.Make(window.Dir, extension);
            // Only the cannot-open text has a "%s"; the others are compared as they stand.
            std::string expected = extension == ".jpg" ? c.JpegText : c.BitmapText;
            if (auto const at = expected.find("%s"); at != std::string::npos)
                expected.replace(at, 2, fileName);

            EXPECT_EQ(window.Load(fileName), expected) << c.Name << extension;

            EXPECT_TRUE(window.KeptThePicture()) << c.Name << extension;
        }
    }
}

// A JPEG decoder meeting the end of the data early warns and fills the rest in
// grey, so the player sees what the file holds; a bitmap's rows are counted
// in its header, and one missing a row is broken rather than short.
TEST(PictureFromTheFileSystem, aFileCutShortInItsPixelsShowsWhatItHoldsWhenJpegAndFailsWhenABitmap)
{
    QImage const picture = CoordinatePicture(96, 64);
    // A file that does not say where its rows start still has them after its
    // headers, so it lacks rows as soon as it lacks a byte.
    QByteArray withoutPixelOffset = QtBitmapFile(picture);
    // Bytes 10 to 13 of a bitmap say where its pixels start. They are overwritten in place with
    // zeros, so the file keeps its length and all its rows.
    withoutPixelOffset.replace(10, 4, QByteArray(4, '\0'));
    struct Case {
        std::string Name;
        QByteArray Whole;
        qsizetype Missing; // bytes cut off the end
        std::string Text;
    };
    // "cut.JPG" is not exactly ".jpg", so it takes the generic loader and shows that both ways
    // accept a short JPEG.
    std::vector<Case> const cases {
        { "cut.jpg", EncodeJpeg(picture, JpegKind::Baseline), 100, "(loaded)" },
        { "cut.JPG", EncodeJpeg(picture, JpegKind::Grayscale), 100, "(loaded)" },
        { "cut.bmp", QtBitmapFile(picture), 100, "Bitmap image is not valid" },
        { "cut-16-colours.bmp", QtBitmapFile(picture.convertToFormat(QImage::Format_Indexed8, QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 0, 0) })),
            100, "Bitmap image is not valid" },
        { "cut-without-pixel-offset.bmp", withoutPixelOffset, 1, "Bitmap image is not valid" },
    };
    for (Case const& c : cases) {
        LoadedWindow window;

        EXPECT_EQ(window.Load(window.Dir.Write(c.Name, c.Whole.left(c.Whole.size() - c.Missing))), c.Text) << c.Name;

        if (c.Text == "(loaded)") {
            // The size comes from the JPEG's header, so it stays whole although pixel data is
            // missing.
            EXPECT_EQ(window.Picture.Width(), 96) << c.Name;
            EXPECT_EQ(window.Picture.Height(), 64) << c.Name;
        } else {
            EXPECT_TRUE(window.KeptThePicture()) << c.Name;
        }
    }
}

TEST(PictureFromTheFileSystem, aPictureBeyondTheBoundFailsAtOnceAndKeepsThePicture)
{
    QByteArray const jpeg = EncodeJpeg(QuartersPicture(), JpegKind::Baseline);
    // One byte over the bound is the smallest size that must be refused.
    std::string const tooManyBytes = "Picture file is too large (" + std::to_string(MaxPictureFileBytes + 1) + " bytes)";
    struct Case {
        std::string Name;
        QByteArray Content;
        int64_t SparseSize; // the file is stretched to this size when not 0
        std::string Text;
    };
    // libjpeg accepts sides up to 65500, so that size gets past it and meets the program's own
    // bound on pixels, while 65535 already fails inside libjpeg with its own code. The bitmap
    // claims 10000000000 pixels, which 32 bits cannot count, and brings only 64 bytes of them.
    std::vector<Case> const cases {
        { "huge.bmp", BitmapFile(100000, 100000, 24, 0, {}, QByteArray(64, '\0')), 0, "Picture is too large (100000x100000 pixels)" },
        { "huge.jpg", WithDeclaredSize(jpeg, 65500, 65500), 0, "Picture is too large (65500x65500 pixels)" },
        { "huge.jpeg", WithDeclaredSize(jpeg, 65500, 65500), 0, "Picture is too large (65500x65500 pixels)" },
        { "beyond-the-format.jpg", WithDeclaredSize(jpeg, 65535, 65535), 0, JpegError(JERR_IMAGE_TOO_BIG) },
        { "long.jpg", jpeg, MaxPictureFileBytes + 1, tooManyBytes },
        { "long.bmp", QtBitmapFile(QuartersPicture()), MaxPictureFileBytes + 1, tooManyBytes },
        { "long.ico", QtPictureFile(QuartersPicture(), "ico"), MaxPictureFileBytes + 1, tooManyBytes },
    };
    for (Case const& c : cases) {
        LoadedWindow window;
        std::string const fileName = window.Dir.Write(c.Name, c.Content);
        if (c.SparseSize != 0) { // holes cost no disk
            // Stretching adds zeros behind a good picture, so only the length can be the reason
            // for refusal. If it fails the test stops, as the file would then be an ordinary one.
            ASSERT_EQ(::truncate(fileName.c_str(), c.SparseSize), 0) << c.Name;
        }

        EXPECT_EQ(window.Load(fileName), c.Text) << c.Name;

        EXPECT_TRUE(window.KeptThePicture()) << c.Name;
    }
}

TEST(PictureFromTheFileSystem, aFileWithoutReadPermissionFailsAsUnopenable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads any file whatever its permissions";
    for (std::string const extension : { ".jpg", ".bmp" }) {
        LoadedWindow window;
        // The content is good, so only the permission taken away next can make the load fail.
        std::string const fileName = window.Dir.Write("secret" + extension, GoodFile(extension));
        ::chmod(fileName.c_str(), 0);

        EXPECT_EQ(window.Load(fileName), "Cannot open file " + fileName) << extension;

        EXPECT_TRUE(window.KeptThePicture()) << extension;
    }
}

TEST(PictureFromTheFileSystem, unusualNamesLoadAndShowAsTheyAreInErrorTexts)
{
    // A backslash, quotes and shell signs are ordinary characters in a Linux file name. The
    // percent sign would show if an error text were used as a format string.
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
            LoadedWindow window;

            EXPECT_EQ(window.Load(window.Dir.Write(name + extension, GoodFile(extension))), "(loaded)") << name << extension;
            // The window started with a picture 7 wide, so 40 shows that the file's own picture
            // arrived.
            EXPECT_EQ(window.Picture.Width(), 40) << name << extension;

            // Never written, so the load fails and the text must repeat the name byte for byte.
            std::string const missing = window.Dir.Path("missing " + name + extension);
            EXPECT_EQ(window.Load(missing), "Cannot open file " + missing) << name << extension;
        }
    }
}
