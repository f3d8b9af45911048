#include "PictureLoading.h"

#include "Exception.h"
#include "JpegFileFormats.h"
#include "JpegFixtures.h"
#include "JpegTestPictures.h"
#include "PictureFiles.h"
#include "TBitmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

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
        RegisterJpegFileFormats();
        Picture.OnChange = [this] { ++Changes; };
    }

    void Load(std::string const& fileName) { LoadPictureFile(fileName, Picture, JpegImage); }
};

QByteArray Photo()
{
    return EncodeJpeg(QuartersPicture(), JpegKind::Baseline);
}

}

TEST(LoadPictureFile, aJpegNamedDotJpgBecomesABitmapOfItsFullSize)
{
    StartWindow window;

    window.Load(window.Dir.Write("photo.jpg", Photo()));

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

TEST(LoadPictureFile, aFailedLoadKeepsThePreviousPicture)
{
    struct Case {
        std::string Name;
        std::string Previous; // file name of the good picture loaded first
        std::string Failing;
        QByteArray Content;   // what the failing file holds
        std::string Text;     // "%s" stands for the failing file's path
    };
    QByteArray const photo = Photo();
    std::vector<Case> const cases {
        { "broken .jpg after a .jpg", "before.jpg", "broken.jpg", "not a picture", "JPEG error #" + std::to_string(JERR_NO_SOI) },
        { "broken .jpg after a .JPG", "before.JPG", "broken.jpg", "not a picture", "JPEG error #" + std::to_string(JERR_NO_SOI) },
        { "pixels fail after a .JPG", "before.JPG", "tableless.jpg", WithoutQuantizationTables(photo),
            "JPEG error #" + std::to_string(JERR_NO_QUANT_TABLE) },
        { "pixels fail after a .jpg", "before.jpg", "tableless.JPG", WithoutQuantizationTables(photo),
            "JPEG error #" + std::to_string(JERR_NO_QUANT_TABLE) },
        { "missing .jpg", "before.jpg", "", {}, "Cannot open file %s" },
        { "bad bitmap after a .jpg", "before.jpg", "broken.bmp", "not a picture", "Bitmap image is not valid" },
        { "unknown extension", "before.jpg", "notes.txt", "any", "Unknown picture file extension (.txt)" },
    };
    for (Case const& c : cases) {
        StartWindow window;
        window.Load(window.Dir.Write(c.Previous, photo));
        TGraphic const* const before = window.Picture.Graphic();
        QImage const pixelsBefore = before->ToImage();
        window.Changes = 0;
        std::string const failing = c.Failing.empty() ? window.Dir.Path("missing.jpg") : window.Dir.Write(c.Failing, c.Content);
        std::string text = c.Text;
        if (auto const at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, failing);

        try {
            window.Load(failing);
            ADD_FAILURE() << c.Name << ": no failure";
        } catch (Exception const& error) {
            EXPECT_EQ(error.what(), text) << c.Name;
        }

        EXPECT_EQ(window.Picture.Graphic(), before) << c.Name;
        EXPECT_EQ(window.Picture.Graphic()->ToImage(), pixelsBefore) << c.Name;
        EXPECT_EQ(window.Changes, 0) << c.Name;
    }
}
