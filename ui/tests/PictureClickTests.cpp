#include "FileDialogInput.h"
#include "ModalWindows.h"
#include "StartWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PictureClick : public StartWindow {
protected:
    PictureClick()
    {
        QImage picture(1000, 500, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        picture.save(PicturePath(), "JPG");
    }

    QString PicturePath() const { return m_directory.filePath("photo.jpg"); }
    QString Directory() const { return m_directory.path(); }
    QString MissingPath() const { return m_directory.filePath("missing.jpg"); }

    // Clicks the picture area and types `path` into the file dialog, or
    // cancels it when `path` is empty.
    static void ClickPictureAndChoose(QString const& path)
    {
        OnNextModalWindow([path](QWidget& window) { AnswerFileDialog(window, path); });
        QTest::mouseClick(StartForm->SelectedImage, Qt::LeftButton);
    }

private:
    QTemporaryDir m_directory;
};

TEST_F(PictureClick, cancelledChangesNothing)
{
    ClickPictureAndChoose("");

    EXPECT_FALSE(Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "-- x --");
    EXPECT_TRUE(application.Boxes.empty());
}

TEST_F(PictureClick, showsThePictureItsSizeAndTheBoard)
{
    ClickPictureAndChoose(PicturePath());

    EXPECT_TRUE(Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
    QColor const shown = StartForm->SelectedImage->grab().toImage().pixelColor(160, 120);
    EXPECT_NEAR(shown.red(), 200, 4);
    EXPECT_NEAR(shown.green(), 40, 4);
    EXPECT_TRUE(application.Boxes.empty());
}

TEST_F(PictureClick, thatFailsShowsTheErrorAndKeepsTheEarlierPicturesNumbers)
{
    ClickPictureAndChoose(PicturePath());

    ClickPictureAndChoose(MissingPath());

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "Cannot open file " + MissingPath().toStdString() + "." } }));
    EXPECT_EQ(Sizing.PictureWidth, 1000);
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
}

TEST_F(PictureClick, thenStartOpensTheGameWindowModallyUntilItCloses)
{
    StartForm->show();
    ClickPictureAndChoose(PicturePath());
    QWidget* opened = nullptr;
    OnNextModalWindow([&](QWidget& window) {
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

    // The caption of the game window that Start opens, closing it at once.
    static std::string PressStartForCaption()
    {
        std::string caption;
        OnNextModalWindow([&](QWidget& window) {
            caption = GameForm->Caption();
            window.close();
        });
        QTest::mouseClick(StartForm->StartBtn, Qt::LeftButton);
        return caption;
    }
};

TEST_F(PictureNamedAtStart, byARelativePathFillsTheLabelsAndStartDeals)
{
    QString const previous = QDir::currentPath();
    QDir::setCurrent(Directory());

    OpenAtStart("photo.jpg");
    QDir::setCurrent(previous);

    EXPECT_TRUE(application.Boxes.empty());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "1000x500");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "12x7");
    // The dialog's next run starts beside it, as after choosing it there.
    EXPECT_EQ(StartForm->PictureOpenDlg.FileName(), PicturePath().toStdString());
    EXPECT_TRUE(PressStartForCaption().starts_with("Осталось: "));
}

TEST_F(PictureNamedAtStart, thatIsNoPictureShowsTheErrorAndLeavesTheWindowEmpty)
{
    QString const notes = Directory() + "/notes.txt";
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping: bread, milk\n");
    file.close();

    OpenAtStart(notes.toStdString());

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "Unknown picture file extension (.txt)" } }));
    EXPECT_FALSE(Sizing.HasPicture());
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->TileLbl->Caption(), "-- x --");
    EXPECT_EQ(StartForm->SelectedImage->Picture().Graphic(), nullptr);
    EXPECT_TRUE(StartForm->isVisible());
}

}
