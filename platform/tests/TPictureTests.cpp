/*
 * Checks how a picture loads files, converts to a bitmap and takes an assigned one, using files
 * written to a temporary directory. The failure cases share one table: each makes its file, loads
 * it into a picture that already holds a good bitmap, and compares the error text. A failed load
 * must leave the held graphic, its size and the change count as they were. The later tests watch
 * the identity of the held graphic to tell whether it was reused or replaced.
 */
#include "TPicture.h"

#include "Exception.h"
#include "PictureFiles.h"
#include "TBitmap.h"
#include "TIcon.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The one odd pixel in the bottom right corner makes a flipped or shifted image differ from the
// original.
QImage Colours(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(20, 40, 60));
    image.setPixel(width - 1, height - 1, qRgb(250, 10, 10));
    return image;
}

// A picture that has loaded a good bitmap and counts its change events.
struct LoadedPicture {
    PictureDir Dir;
    TPicture Picture;
    int Changes = 0;

    LoadedPicture()
    {
        Picture.LoadFromFile(Dir.Write("before.bmp", QtBitmapFile(Colours(30, 20))));
        // Assigned only after the first load, so Changes starts at 0 and counts just what the test
        // itself does.
        Picture.OnChange = [this] { ++Changes; };
    }
};

// Turns the outcome into text, so a load that wrongly succeeds shows up as "(no failure)" in the
// comparison. Exceptions not derived from Exception pass through to the test framework.
std::string FailureText(std::function<void()> const& load)
{
    try {
        load();
    } catch (Exception const& error) {
        return error.what();
    }
    return "(no failure)";
}

}

TEST(TPictureLoadFromFile, failuresGiveTheirTextAndKeepThePreviousPicture)
{
    struct Case {
        std::string Name;
        std::function<std::string(PictureDir const&)> MakeFile; // returns the name to load
        std::string Text;                                      // "%s" stands for that name
    };
    std::vector<Case> cases {
        { "missing file", [](PictureDir const& dir) { return dir.Path("missing.bmp"); }, "Cannot open file %s" },
        { "directory", [](PictureDir const& dir) {
             ::mkdir(dir.Path("folder.bmp").c_str(), 0755);
             return dir.Path("folder.bmp"); },
            "Cannot open file %s" },
        { "FIFO", [](PictureDir const& dir) {
             ::mkfifo(dir.Path("pipe.bmp").c_str(), 0644);
             // Opening a FIFO for reading normally waits for a writer, and none ever comes here,
             // so the loader has to refuse it without blocking.
             return dir.Path("pipe.bmp"); },
            "Cannot open file %s" },
        { "device", [](PictureDir const& dir) {
             // The link gives the device a .bmp name, so the extension is accepted and the kind of
             // file must decide. Reading /dev/zero would never reach an end.
             QFile::link("/dev/zero", QString::fromStdString(dir.Path("zero.bmp")));
             return dir.Path("zero.bmp"); },
            "Cannot open file %s" },
        { "not a bitmap", [](PictureDir const& dir) { return dir.Write("text.bmp", "just some words"); }, "Bitmap image is not valid" },
        { "bitmap claiming 20000 x 20000 pixels", [](PictureDir const& dir) {
             // The header promises 20000 * 20000 * 3 = 1.2 billion bytes, but only 64 follow. The
             // expected text is about the size, so the dimensions must be judged before the
             // missing data is noticed.
             return dir.Write("huge.bmp", BitmapFile(20000, 20000, 24, 0, {}, QByteArray(64, '\0'))); },
            "Picture is too large (20000x20000 pixels)" },
        { "not an icon", [](PictureDir const& dir) { return dir.Write("text.ico", "just some words"); }, "Icon image is not valid" },
        { "metafile", [](PictureDir const& dir) { return dir.Write("drawing.wmf", "any"); },
            "Metafile pictures (.wmf, .emf) cannot be shown on this system" },
        { "unknown extension", [](PictureDir const& dir) { return dir.Write("photo.png", "any"); },
            "Unknown picture file extension (.png)" },
        { "no extension", [](PictureDir const& dir) { return dir.Write("photo", "any"); },
            "Unknown picture file extension (.)" },
    };
    if (::geteuid() != 0) { // root reads any file, whatever its permissions
        cases.push_back({ "unreadable file", [](PictureDir const& dir) {
                             std::string const path = dir.Write("secret.bmp", QtBitmapFile(Colours(2, 2)));
                             ::chmod(path.c_str(), 0);
                             return path; },
            "Cannot open file %s" });
    }
    for (Case const& c : cases) {
        LoadedPicture loaded;
        // The address is kept to show later that the very same object is still held, not an equal
        // copy.
        TGraphic const* const before = loaded.Picture.Graphic();
        std::string const fileName = c.MakeFile(loaded.Dir);
        std::string expected = c.Text;
        if (auto const at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, fileName);

        EXPECT_EQ(FailureText([&] { loaded.Picture.LoadFromFile(fileName); }), expected) << c.Name;

        EXPECT_EQ(loaded.Picture.Graphic(), before) << c.Name;
        EXPECT_EQ(loaded.Picture.Width(), 30) << c.Name;
        EXPECT_EQ(loaded.Changes, 0) << c.Name;
    }
}

TEST(TPictureLoadFromFile, findsTheFormatWhateverTheLetterCaseOfTheExtension)
{
    LoadedPicture loaded;

    // The new size, 12 x 8, differs from the 30 x 20 loaded before, so the checks below cannot
    // pass on the old picture.
    loaded.Picture.LoadFromFile(loaded.Dir.Write("AFTER.BmP", QtBitmapFile(Colours(12, 8))));

    ASSERT_NE(dynamic_cast<TBitmap*>(loaded.Picture.Graphic()), nullptr);
    EXPECT_EQ(loaded.Picture.Width(), 12);
    EXPECT_EQ(loaded.Picture.Height(), 8);
    EXPECT_EQ(loaded.Changes, 1);
}

// Qt refuses images above 128 MiB unless told otherwise; 8192 x 4097 pixels at
// 32 bits is just above. The file is sparse, so it costs no disk.
TEST(TPictureLoadFromFile, aBitmapAboveQtsDefaultLimitLoadsWithinTheProgramsBound)
{
    PictureDir dir;
    int const width = 8192, height = 4097;
    std::string const path = dir.Write("large.bmp", BitmapFile(width, height, 24, 0, {}, {}));
    QFile file(QString::fromStdString(path));
    // A row takes 8192 * 3 = 24576 bytes, already a multiple of four, so no padding is needed and
    // the pixels add 100,687,872 bytes. The qint64 keeps the product in 64 bits, the type resize
    // takes.
    ASSERT_TRUE(file.resize(file.size() + qint64 { width } * 3 * height));
    TPicture picture;

    picture.LoadFromFile(path);

    EXPECT_EQ(picture.Width(), width);
    EXPECT_EQ(picture.Height(), height);
}

TEST(TPictureBitmap, anIconBecomesABitmapOfTheSamePixels)
{
    PictureDir dir;
    QImage const icon = Colours(16, 16);
    TPicture picture;
    picture.LoadFromFile(dir.Write("app.ico", QtPictureFile(icon, "ico")));
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    int changes = 0;
    picture.OnChange = [&] { ++changes; };

    // Asking for the bitmap is what converts the picture: the icon is replaced by the returned
    // object, and that counts as one change.
    TBitmap const& bitmap = picture.Bitmap();

    EXPECT_EQ(picture.Graphic(), &bitmap);
    EXPECT_EQ(changes, 1);
    // Image equality depends on the format too, so the result is brought to the RGB32 of the
    // original first.
    EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), icon);
}

TEST(TPictureBitmap, anEmptyPictureBecomesAnEmptyBitmap)
{
    TPicture picture;

    // The call itself creates the bitmap, so the picture holds a graphic afterwards although it
    // has no pixels.
    EXPECT_TRUE(picture.Bitmap().Empty());
    EXPECT_NE(picture.Graphic(), nullptr);
}

TEST(TPictureAssign, reusesAHeldBitmapAndReplacesAnyOtherGraphic)
{
    LoadedPicture loaded;
    TGraphic const* const bitmapBefore = loaded.Picture.Graphic();

    // A bitmap is already held, so the new pixels go into that object and pointers to it stay
    // valid.
    loaded.Picture.Assign(TBitmap(Colours(5, 6)));
    EXPECT_EQ(loaded.Picture.Graphic(), bitmapBefore);
    EXPECT_EQ(loaded.Picture.Width(), 5);

    loaded.Picture.LoadFromFile(loaded.Dir.Write("app.ico", QtPictureFile(Colours(16, 16), "ico")));
    // The picture now holds an icon, which cannot take over a bitmap's content, so this time the
    // graphic must be replaced by a TBitmap.
    loaded.Picture.Assign(TBitmap(Colours(7, 3)));
    ASSERT_NE(dynamic_cast<TBitmap*>(loaded.Picture.Graphic()), nullptr);
    EXPECT_EQ(loaded.Picture.Height(), 3);
    // One change for each of the two assignments and one for loading the icon between them.
    EXPECT_EQ(loaded.Changes, 3);
}
