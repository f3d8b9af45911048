// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/PictureFormats.h"
#include "platform/graphics/TBitmap.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include "platform/graphics/Exception.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The smallest picture whose stretching can be seen: one pixel for the left half and one for the
// right.
QImage TwoColours(QRgb left, QRgb right)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, left);
    image.setPixel(1, 0, right);
    return image;
}

TEST(EmptyImage, letsThePanelBehindItShowThrough)
{
    TestApplication application;
    TPanel bare(nullptr);
    TPanel covered(nullptr);
    for (TPanel* panel : { &bare, &covered }) {
        // One pixel larger on each side than the image laid over the second panel. That image
        // covers the caption, so anything it painted would make the two grabs differ.
        panel->resize(102, 42);
        panel->SetCaption("Нажми сюда");
    }
    (new TImage(&covered))->setGeometry(1, 1, 100, 40);

    EXPECT_EQ(covered.grab().toImage(), bare.grab().toImage());
}

TEST(ImageWithAPicture, stretchesItOverItsWholeAreaAndFollowsANewPicture)
{
    TestApplication application;
    TImage image(nullptr);
    image.resize(100, 40);
    // Each of the two pixels is stretched over 50 columns. The points checked are at the corners
    // or well away from the seam at x = 50, where smoothing could blend the colours.
    image.Picture().Assign(TBitmap(TwoColours(0xFFFF0000, 0xFF0000FF)));

    QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(10, 39), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(90, 0), 0xFF0000FFu);
    EXPECT_EQ(shown.pixel(99, 39), 0xFF0000FFu);

    // The image is not told of the change by the test: assigning to its picture has to be enough
    // for the next paint to show it.
    image.Picture().Assign(TBitmap(TwoColours(0xFF00FF00, 0xFF00FF00)));
    shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(shown.pixel(99, 39), 0xFF00FF00u);
}

// A graphic that counts how often its pixels are asked for, and can fail to
// produce them.
class ProbeGraphic : public TGraphic {
public:
    // Static, because the graphics are made by the factory in ProbeFormats and the test holds no
    // pointer to them.
    inline static int PixelRequests = 0;
    inline static bool Fails = false;

    int32_t Width() const override { return 8; }
    int32_t Height() const override { return 8; }
    // Reads nothing, so the tests need no file; the name's ending picks this class through
    // ProbeFormats.
    void LoadFromFile(std::string const&) override { }
    QImage ToImage() const override
    {
        // Counted before the throw, so a failed request counts too.
        ++PixelRequests;
        if (Fails)
            throw Exception("JPEG error #3");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

TFileFormat const ProbeFormats[] { { "probe", [] { return std::unique_ptr<TGraphic>(new ProbeGraphic); } } };

class ImageOfAProbe : public testing::Test {
protected:
    void SetUp() override
    {
        // The formats must be in place before a test loads its picture. The two statics below
        // outlive each test, so they are reset here.
        image.Picture().UseFileFormats(ProbeFormats);
        ProbeGraphic::PixelRequests = 0;
        ProbeGraphic::Fails = false;
        image.resize(100, 40);
    }

    TestApplication application;
    TImage image { nullptr };
};

// The second grab of each pair must use the picture already scaled, so the count goes 1, 2 after
// the new size, and 3 after Changed(), which drops the scaled copy even though the graphic is the
// same.
TEST_F(ImageOfAProbe, scalesThePictureOncePerPictureAndSize)
{
    image.Picture().LoadFromFile("picture.probe");

    image.grab();
    image.grab();
    EXPECT_EQ(ProbeGraphic::PixelRequests, 1);

    image.resize(50, 50);
    image.grab();
    image.grab();
    EXPECT_EQ(ProbeGraphic::PixelRequests, 2);

    image.Picture().Changed();
    image.grab();
    EXPECT_EQ(ProbeGraphic::PixelRequests, 3);
}

TEST_F(ImageOfAProbe, showsAPictureThatFailsToDecodeAsOneErrorAfterThePaint)
{
    ProbeGraphic::Fails = true;
    image.Picture().LoadFromFile("picture.probe");

    // Both paints meet the failure, yet no box may open while painting. It comes later from the
    // event loop, which the wait runs, and there is one box for the two paints.
    image.grab();
    image.grab();
    EXPECT_TRUE(application.Boxes.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !application.Boxes.empty(); }));

    EXPECT_EQ(application.Boxes, (std::vector<ShownBox> { { TMessageBoxIcon::Error, "JPEG error #3." } }));
}

struct ClickCase {
    char const* Name;
    Qt::MouseButton Button;
    QPoint Release;
    int Clicks;
};

class ImageClick : public testing::TestWithParam<ClickCase> { };

TEST_P(ImageClick, runsOnClickOnlyForALeftButtonReleasedOverTheImage)
{
    TestApplication application;
    TImage image(nullptr);
    image.resize(100, 40);
    int clicks = 0;
    image.OnClick = [&] { ++clicks; };

    // The press is inside the 100 x 40 image in all the cases, so the button and the place of
    // release decide; (150, 30) lies past the right side.
    QTest::mousePress(&image, GetParam().Button, {}, QPoint(50, 20));
    QTest::mouseRelease(&image, GetParam().Button, {}, GetParam().Release);

    EXPECT_EQ(clicks, GetParam().Clicks);
}

INSTANTIATE_TEST_SUITE_P(Presses, ImageClick,
    testing::Values(
        ClickCase { "left", Qt::LeftButton, { 60, 30 }, 1 },
        ClickCase { "right", Qt::RightButton, { 60, 30 }, 0 },
        ClickCase { "leftReleasedOutside", Qt::LeftButton, { 150, 30 }, 0 }),
    [](auto const& tested) { return std::string(tested.param.Name); });

}
