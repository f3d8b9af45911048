// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TPicture.h"

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TIcon.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/PictureFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// Tests the picture holder, which loads a file into the graphic that its extension calls for and
// can turn that graphic into a bitmap. The tests watch three things: the address of the held
// graphic, which tells reuse from replacement, its size, and the number of change events. A failed
// load must leave all three as they were.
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
        // Set after the first load, so that load is not counted. The handler keeps the address of
        // this object, so a copy would go on counting in the original.
        Picture.OnChange = [this] { ++Changes; };
    }
};

}

TEST(TPictureLoadFromFile, failuresGiveTheirTextAndKeepThePreviousPicture)
{
    struct Case {
        std::string Name; // of the file to load, in the test's directory
        PictureDir::Maker Make;
        std::string Text; // "%s" stands for the file's path
    };
    // The files fail at different stages: opening, reading the contents, or choosing a format by
    // extension, where the contents play no part. Opening a pipe without a writer could block, and
    // /dev/zero has no end, so both must be refused before they are read.
    std::vector<Case> cases {
        { "missing.bmp", PictureDir::Nothing(), "Cannot open file %s" },
        { "folder.bmp", PictureDir::Directory(), "Cannot open file %s" },
        { "pipe.bmp", PictureDir::FifoWithoutWriter(), "Cannot open file %s" },
        { "zero.bmp", PictureDir::LinkTo("/dev/zero"), "Cannot open file %s" },
        { "text.bmp", PictureDir::Holding("just some words"), "Bitmap image is not valid" },
        { "huge.bmp", PictureDir::Holding(BitmapFile(20000, 20000, 24, 0, {}, QByteArray(64, '\0'))),
            "Picture is too large (20000x20000 pixels)" },
        { "text.ico", PictureDir::Holding("just some words"), "Icon image is not valid" },
        { "drawing.wmf", PictureDir::Holding("any"), "Metafile pictures (.wmf, .emf) cannot be shown on this system" },
        { "photo.png", PictureDir::Holding("any"), "Unknown picture file extension (.png)" },
        { "photo", PictureDir::Holding("any"), "Unknown picture file extension (.)" },
    };
    if (::geteuid() != 0) // root reads any file, whatever its permissions
        cases.push_back({ "secret.bmp", PictureDir::Unreadable(QtBitmapFile(Colours(2, 2))), "Cannot open file %s" });
    for (Case const& c : cases) {
        // A fresh picture for each case, so one failure cannot hide behind the state another left.
        LoadedPicture loaded;
        TGraphic const* const before = loaded.Picture.Graphic();
        c.Make(loaded.Dir, c.Name);
        std::string const fileName = loaded.Dir.Path(c.Name);

        EXPECT_EQ(FailureText([&] { loaded.Picture.LoadFromFile(fileName); }), NamingFile(c.Text, fileName)) << c.Name;

        // The same address means the old graphic was kept, not replaced by an equal one.
        EXPECT_EQ(loaded.Picture.Graphic(), before) << c.Name;
        EXPECT_EQ(loaded.Picture.Width(), 30) << c.Name;
        EXPECT_EQ(loaded.Changes, 0) << c.Name;
    }
}

TEST(TPictureLoadFromFile, findsTheFormatWhateverTheLetterCaseOfTheExtension)
{
    LoadedPicture loaded;

    // The new size differs from the 30 x 20 picture loaded before, so the checks cannot pass on
    // the old one.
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
    // The file so far has no pixel data; this extends it with zeros. A row of 8192 * 3 = 24576
    // bytes is a multiple of four and needs no padding, so the size is exact.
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

    // Asking for the bitmap changes the picture: the icon is replaced by a bitmap, which the
    // picture then holds and the reference points to. That counts as one change.
    TBitmap const& bitmap = picture.Bitmap();

    EXPECT_EQ(picture.Graphic(), &bitmap);
    EXPECT_EQ(changes, 1);
    // QImage's comparison takes the format into account too, so the bitmap is first brought to the
    // format of the original.
    EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), icon);
}

TEST(TPictureBitmap, anEmptyPictureBecomesAnEmptyBitmap)
{
    TPicture picture;

    // The call also creates the bitmap it returns, so the picture holds a graphic afterwards.
    EXPECT_TRUE(picture.Bitmap().Empty());
    EXPECT_NE(picture.Graphic(), nullptr);
}

TEST(TPictureAssign, reusesAHeldBitmapAndReplacesAnyOtherGraphic)
{
    LoadedPicture loaded;
    TGraphic const* const bitmapBefore = loaded.Picture.Graphic();

    // The held graphic is already a bitmap, so it takes the new content and keeps its address.
    loaded.Picture.Assign(TBitmap(Colours(5, 6)));
    EXPECT_EQ(loaded.Picture.Graphic(), bitmapBefore);
    EXPECT_EQ(loaded.Picture.Width(), 5);

    // Puts an icon in place of the bitmap, so the next Assign has to replace the graphic and
    // cannot reuse it.
    loaded.Picture.LoadFromFile(loaded.Dir.Write("app.ico", QtPictureFile(Colours(16, 16), "ico")));
    loaded.Picture.Assign(TBitmap(Colours(7, 3)));
    ASSERT_NE(dynamic_cast<TBitmap*>(loaded.Picture.Graphic()), nullptr);
    EXPECT_EQ(loaded.Picture.Height(), 3);
    // One change for each Assign and one for loading the icon.
    EXPECT_EQ(loaded.Changes, 3);
}
