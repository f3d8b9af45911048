// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/BusyCursorShown.h"
#include "platform/testing/FileDialogInput.h"
#include "platform/testing/LabelFit.h"
#include "platform/testing/ModalWindows.h"
#include "platform/testing/QtPrinters.h"
#include "ui/tests/StartWindowFixture.h"

#include <QAccessibleInterface>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace {

class PictureClick : public StartWindow {
protected:
    PictureClick() { WritePhoto(PicturePath()); }

    QString PicturePath() const { return m_directory.filePath("photo.jpg"); }
    QString MissingPath() const { return m_directory.filePath("missing.jpg"); }

    // Clicks the picture area and types `path` into the file dialog, or
    // cancels it when `path` is empty.
    static void ClickPictureAndChoose(QString const& path)
    {
        ModalWindowAnswer const answer([path](QWidget& window) { AnswerFileDialog(window, path); });
        QTest::mouseClick(StartForm->SelectedImage, Qt::LeftButton);
    }

    // Presses Start, runs `look` in the game window it opens, then closes it.
    static void PressStartAndLook(std::function<void()> const& look)
    {
        ModalWindowAnswer const answer([&look](QWidget& window) {
            look();
            window.close();
        });
        QTest::mouseClick(StartForm->StartBtn, Qt::LeftButton);
    }

    QTemporaryDir m_directory;
};

TEST_F(PictureClick, cancelledChangesNothing)
{
    ClickPictureAndChoose("");

    EXPECT_FALSE(StartForm->Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "-- x --");
    EXPECT_TRUE(application.Boxes.empty());
}

TEST_F(PictureClick, showsThePictureItsSizeAndTheBoard)
{
    QAccessibleInterface* const pictureArea = QAccessible::queryAccessibleInterface(StartForm->SelectedImage);
    EXPECT_EQ(pictureArea->text(QAccessible::Name), "Нажми сюда") << "what shows there while it is empty";

    ClickPictureAndChoose(PicturePath());

    EXPECT_EQ(pictureArea->text(QAccessible::Name), "1000x500");
    EXPECT_TRUE(StartForm->Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
    QColor const shown = StartForm->SelectedImage->grab().toImage().pixelColor(160, 120);
    EXPECT_NEAR(shown.red(), 200, 4);
    EXPECT_NEAR(shown.green(), 40, 4);
    EXPECT_TRUE(application.Boxes.empty());
}

// A phone held upright writes its rows sideways and says so in an EXIF block:
// orientation 6, turn a quarter clockwise to see it.
TEST_F(PictureClick, ofAPhotoTakenUprightShowsItUprightWithItsUprightSize)
{
    QImage stored(1000, 500, QImage::Format_RGB32);
    stored.fill(QColor(200, 40, 40));
    for (int y = 250; y < 500; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(stored.scanLine(y)), 1000, qRgb(40, 40, 200));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "JPG"));
    QByteArray const exif("\xFF\xE1\x00\x22" "Exif\0\0" "MM\0*\0\0\0\x08" "\0\x01" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0", 36);
    QFile photo(m_directory.filePath("upright.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(file.left(2) + exif + file.mid(2));
    photo.close();

    ClickPictureAndChoose(photo.fileName());

    EXPECT_EQ(StartForm->SizeLbl->Caption(), "500x1000");
    QImage const shown = StartForm->SelectedImage->grab().toImage();
    EXPECT_NEAR(shown.pixelColor(60, 120).blue(), 200, 8) << "the stored bottom on the left";
    EXPECT_NEAR(shown.pixelColor(260, 120).red(), 200, 8) << "the stored top on the right";
    EXPECT_TRUE(application.Boxes.empty());
}

// The keyboard's and a screen reader's ways to the picture do what a click
// does. The keys go through the window, as the window system delivers them;
// the dialog is answered as after a click.
struct OtherWayCase {
    char const* Name;
    std::function<void()> Choose;
};

void PrintTo(OtherWayCase const& way, std::ostream* out) { *out << way.Name; }

class PictureChosenAnotherWay : public PictureClick, public testing::WithParamInterface<OtherWayCase> { };

TEST_P(PictureChosenAnotherWay, loadsThePictureAsAClickDoes)
{
    StartForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(StartForm));
    ModalWindowAnswer const answer([this](QWidget& window) { AnswerFileDialog(window, PicturePath()); });

    GetParam().Choose();

    EXPECT_TRUE(QTest::qWaitFor([] { return StartForm->Sizing.HasPicture(); }));
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
    EXPECT_TRUE(application.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureChosenAnotherWay,
    testing::Values(
        OtherWayCase { "ControlOWithStartFocused",
            [] {
                StartForm->StartBtn->setFocus();
                QTest::keyClick(StartForm->windowHandle(), Qt::Key_O, Qt::ControlModifier);
            } },
        OtherWayCase { "ControlOInTheTileSizeBox",
            [] {
                StartForm->TileSizeCmbBox->setFocus();
                QTest::keyClick(StartForm->windowHandle(), Qt::Key_O, Qt::ControlModifier);
            } },
        OtherWayCase { "PressActionOfThePictureArea",
            [] {
                QAccessibleInterface* const area = QAccessible::queryAccessibleInterface(StartForm->SelectedImage);
                area->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            } }),
    [](testing::TestParamInfo<OtherWayCase> const& way) { return way.param.Name; });

TEST_F(PictureClick, ofASecondPictureReplacesTheFirstInTheLabelsAndTheNextBoard)
{
    QString const second = m_directory.filePath("lake.bmp");
    QImage lake(320, 200, QImage::Format_RGB32);
    lake.fill(qRgb(30, 60, 220));
    ASSERT_TRUE(lake.save(second, "BMP"));
    StartForm->show();
    ClickPictureAndChoose(PicturePath());

    ClickPictureAndChoose(second);

    EXPECT_TRUE(application.Boxes.empty());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "320x200");
    EXPECT_TRUE(FitsItsText(*StartForm->SizeLbl));
    EXPECT_EQ(StartForm->TileLbl->Caption(), "5x3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(StartForm->SelectedImage)->text(QAccessible::Name), "320x200");
    QSize board;
    int32_t tiles = 0;
    QImage shown;
    PressStartAndLook([&] {
        board = { GameForm->MorvaneGrid->ColCount(), GameForm->MorvaneGrid->RowCount() };
        tiles = GameForm->ImageList.Count();
        shown = GameForm->MorvaneGrid->grab().toImage();
    });
    EXPECT_EQ(board, QSize(5, 3));
    EXPECT_EQ(tiles, 15);
    ASSERT_EQ(shown.size(), QSize(320, 192));
    EXPECT_EQ(shown.pixel(96, 96), qRgb(30, 60, 220)) << "the middle of a tile of the second picture";
}

TEST_F(PictureClick, thatFailsShowsTheErrorAndKeepsTheEarlierPicturesNumbers)
{
    ClickPictureAndChoose(PicturePath());

    ClickPictureAndChoose(MissingPath());

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "Cannot open file " + MissingPath().toStdString() + "." } }));
    EXPECT_EQ(StartForm->Sizing.PictureWidth, 1000);
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
}

// The dialog adds ".jpg" only to a name that names no file, so an existing
// file without an extension reaches the generic loader, which has no format
// for it, rather than a "sky.jpg" beside it.
TEST_F(PictureClick, ofAnExistingFileWithoutExtensionFailsAsAnUnknownExtension)
{
    QString const sky = m_directory.filePath("sky");
    ASSERT_TRUE(QImage(64, 64, QImage::Format_RGB32).save(sky, "BMP"));
    ASSERT_TRUE(QFile::copy(PicturePath(), sky + ".jpg"));

    ClickPictureAndChoose(sky);

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "Unknown picture file extension (.)" } }));
    EXPECT_FALSE(StartForm->Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "-- x --");
}

TEST_F(PictureClick, thenStartOpensTheGameWindowModallyUntilItCloses)
{
    StartForm->show();
    ClickPictureAndChoose(PicturePath());
    QWidget* opened = nullptr;
    ModalWindowAnswer const answer([&](QWidget& window) {
        opened = &window;
        window.close();
    });

    QTest::mouseClick(StartForm->StartBtn, Qt::LeftButton);

    EXPECT_EQ(opened, GameForm);
    EXPECT_FALSE(GameForm->isVisible());
    EXPECT_TRUE(StartForm->isVisible());
}

// A picture named on the command line, opened as start-up opens it: once the
// start window shows, through the same boundary as a click.
class PictureNamedAtStart : public PictureClick {
protected:
    void OpenAtStart(std::string const& fileName)
    {
        StartForm->show();
        application->Invoke([&] { StartForm->OpenPicture(fileName); });
    }

};

TEST_F(PictureNamedAtStart, byARelativePathFillsTheLabelsAndStartDeals)
{
    QString const previous = QDir::currentPath();
    QDir::setCurrent(m_directory.path());

    OpenAtStart("photo.jpg");
    QDir::setCurrent(previous);

    EXPECT_TRUE(application.Boxes.empty());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
    // The dialog's next run starts beside it, as after choosing it there.
    EXPECT_EQ(StartForm->PictureOpenDlg.FileName(), PicturePath().toStdString());
    std::string caption;
    PressStartAndLook([&] { caption = GameForm->Caption(); });
    EXPECT_TRUE(caption.starts_with("Осталось: "));
}

TEST_F(PictureNamedAtStart, thatIsNoPictureShowsTheErrorAndLeavesTheWindowEmpty)
{
    QString const notes = m_directory.filePath("notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping: bread, milk\n");
    file.close();

    OpenAtStart(notes.toStdString());

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "Unknown picture file extension (.txt)" } }));
    EXPECT_FALSE(StartForm->Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->SelectedImage->Picture().Graphic(), nullptr);
    EXPECT_TRUE(StartForm->isVisible());
}

// The pointer is busy from before the picture is read until its preview and
// numbers are in place: the board's screen is read as the load begins and
// again as the board is worked out, last.
TEST_F(PictureNamedAtStart, showsTheBusyCursorFromBeforeTheLoadUntilThePreviewIsInPlace)
{
    std::vector<bool> busyWhenTheScreenIsRead;
    StartForm->BoardScreen = [&] {
        busyWhenTheScreenIsRead.push_back(BusyCursorShown());
        return QSize(800, 800);
    };
    // Runs when the event loop next runs, which is when a Wayland connection
    // sends the new cursor.
    QObject loop;
    std::optional<bool> busyWhenTheLoopRan;
    QMetaObject::invokeMethod(&loop, [&] { busyWhenTheLoopRan = BusyCursorShown(); }, Qt::QueuedConnection);

    OpenAtStart(PicturePath().toStdString());

    EXPECT_EQ(busyWhenTheLoopRan, true) << "the busy cursor was not handed to the window system before the load";
    EXPECT_EQ(busyWhenTheScreenIsRead, (std::vector<bool> { true, true }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
}

TEST_F(PictureNamedAtStart, thatFailsShowsTheErrorBoxWithTheArrow)
{
    std::vector<bool> busyWhenTheScreenIsRead;
    StartForm->BoardScreen = [&] {
        busyWhenTheScreenIsRead.push_back(BusyCursorShown());
        return QSize(800, 800);
    };
    std::vector<bool> busyUnderTheBox;
    application->MessageBox = [&](TMessageBoxIcon, std::string const&) {
        busyUnderTheBox.push_back(QGuiApplication::overrideCursor() != nullptr);
    };

    OpenAtStart(MissingPath().toStdString());

    EXPECT_EQ(busyWhenTheScreenIsRead, std::vector<bool> { true });
    EXPECT_EQ(busyUnderTheBox, std::vector<bool> { false });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}
