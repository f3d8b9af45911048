// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/DragAndDrop.h"
#include "platform/testing/QtPrinters.h"
#include "ui/tests/StartWindowFixture.h"

#include <QTemporaryDir>
#include <QUrl>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The start window showing an earlier picture, a 320 x 200 lake; files of
// several kinds lie beside it.
class PictureDrop : public StartWindow {
protected:
    PictureDrop()
    {
        WritePhoto(m_directory.filePath("photo.jpg"));
        QImage lake(320, 200, QImage::Format_RGB32);
        lake.fill(qRgb(30, 60, 220));
        lake.save(m_directory.filePath("lake.bmp"), "BMP");
        // This file is closed, and its text surely written out, only when the constructor returns,
        // which is still before a test body drops it.
        QFile notes(m_directory.filePath("notes.txt"));
        notes.open(QIODevice::WriteOnly);
        notes.write("shopping: bread, milk\n");
        StartForm->show();
        application->Invoke([this] { StartForm->OpenPicture(m_directory.filePath("lake.bmp").toStdString()); });
    }

    QUrl Url(char const* dropped) const
    {
        QUrl const url(dropped);
        return url.scheme().isEmpty() ? QUrl::fromLocalFile(m_directory.filePath(dropped)) : url;
    }

    // Mapped to the window's coordinates, because the drop is sent to the window and not to the
    // picture area.
    static QPoint PictureArea() { return StartForm->SelectedImage->mapTo(StartForm, QPoint(160, 120)); }

    QTemporaryDir m_directory;
};

struct DropCase {
    char const* Name;
    std::vector<char const*> Dropped; // names in the test's folder, or URLs
    std::vector<ShownBox> Boxes;
    std::string Size;
    // Whole 64-pixel tiles, across and down: the lake gives 320 / 64 = 5 and 200 / 64 = 3. The
    // photo's 1000 pixels would give 15 across, but the 800-pixel screen holds 12.
    std::string Board;
};

void PrintTo(DropCase const& dropped, std::ostream* out) { *out << dropped.Name; }

class PictureDropOfKind : public PictureDrop, public testing::WithParamInterface<DropCase> { };

TEST_P(PictureDropOfKind, ontoTheStartWindowLoadsOneLocalFileAsTheDialogDoesAndRefusesAnythingElse)
{
    // The wait below ends on a box or on a size other than this one, so a case must cause one of
    // the two; dropping the lake alone would time out.
    ASSERT_EQ(StartForm->SizeLbl->Caption(), "320x200");
    QList<QUrl> urls;
    for (char const* dropped : GetParam().Dropped)
        urls.append(Url(dropped));

    // The window takes even the drops it refuses; the refusal comes afterwards, as an error box.
    ASSERT_TRUE(DragAndDrop(*StartForm, PictureArea(), urls));
    // The drop's work runs once the drop has ended.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !application.Boxes.empty() || StartForm->SizeLbl->Caption() != "320x200"; }));

    EXPECT_EQ(application.Boxes, GetParam().Boxes);
    EXPECT_EQ(StartForm->SizeLbl->Caption(), GetParam().Size);
    EXPECT_EQ(StartForm->TileLbl->Caption(), GetParam().Board);
}

INSTANTIATE_TEST_SUITE_P(Drops, PictureDropOfKind,
    testing::Values(
        DropCase { "aPhoto", { "photo.jpg" }, {}, "1000x500", "12x7" },
        DropCase { "aTextFile", { "notes.txt" },
            { { TMessageBoxIcon::Error, "Unknown picture file extension (.txt)" } }, "320x200", "5x3" },
        DropCase { "twoPictures", { "photo.jpg", "lake.bmp" },
            { { TMessageBoxIcon::Error, "Сюда можно перетащить только одну картинку." } }, "320x200", "5x3" },
        DropCase { "aWebAddress", { "https://example.org/photo.jpg" },
            { { TMessageBoxIcon::Error, "Сюда можно перетащить только файл картинки с этого компьютера." } },
            "320x200", "5x3" }),
    [](testing::TestParamInfo<DropCase> const& dropped) { return dropped.param.Name; });

TEST_F(PictureDrop, ontoTheGameWindowIsNotTaken)
{
    GameForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(GameForm));

    EXPECT_FALSE(DragAndDrop(*GameForm, QPoint(10, 10), { Url("photo.jpg") }));
    GameForm->close();

    // Runs work a drop may have queued; without this the unchanged label would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(StartForm->SizeLbl->Caption(), "320x200");
    EXPECT_TRUE(application.Boxes.empty());
}

}
