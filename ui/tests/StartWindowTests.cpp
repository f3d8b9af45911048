// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/LabelFit.h"
#include "platform/testing/ModalWindows.h"
#include "platform/testing/QtPrinters.h"
#include "ui/Captions.h"
#include "ui/tests/StartWindowFixture.h"

#include <QAccessibleInterface>
#include <QLineEdit>

namespace {

// The layout table holds plain QWidget pointers, so the control's dynamic type decides which
// getter is asked. A control of another type yields a null QString, which compares equal to the
// empty text.
QString ShownText(QWidget const* control)
{
    if (auto const* label = dynamic_cast<TLabel const*>(control))
        return label->text();
    if (auto const* button = dynamic_cast<TButton const*>(control))
        return button->text();
    if (auto const* panel = dynamic_cast<TPanel const*>(control))
        return QString::fromStdString(panel->Caption());
    if (auto const* box = dynamic_cast<TComboBox const*>(control))
        return box->currentText();
    return {};
}

TEST_F(StartWindow, isLaidOutAsDesignedWithItsInitialTexts)
{
    EXPECT_EQ(StartForm->Caption(), "Morvane");
    EXPECT_EQ(StartForm->size(), QSize(338, 316));
    EXPECT_EQ(StartForm->pos(), QPoint(192, 107));

    struct Expected {
        QWidget* Control;
        QRect Bounds; // an empty size: a label that sizes itself to its text
        QString Text;
    };
    // Positions count from each control's own parent. The image sits at (1, 1) inside Panel1,
    // which leaves a one-pixel rim: 320 x 240 plus 1 on each side gives the panel's 322 x 242.
    Expected const layout[] = {
        { StartForm->Panel1, { 8, 8, 322, 242 }, "Нажми сюда" },
        { StartForm->SelectedImage, { 1, 1, 320, 240 }, "" },
        { StartForm->Label1, { 8, 264, 0, 0 }, "Размер картинки:" },
        { StartForm->SizeLbl, { 112, 264, 0, 0 }, "-- x --" },
        { StartForm->StartBtn, { 256, 256, 75, 25 }, "Старт" },
        { StartForm->Label3, { 8, 288, 0, 0 }, "Размер фрагмента:" },
        { StartForm->TileSizeCmbBox, { 112, 288, 89, 21 }, "64x64" },
        { StartForm->Label2, { 208, 288, 0, 0 }, "Фрагментов:" },
        { StartForm->TileLbl, { 288, 288, 0, 0 }, "-- x --" },
    };
    for (Expected const& control : layout) {
        SCOPED_TRACE(control.Text.toStdString());
        EXPECT_EQ(control.Control->pos(), control.Bounds.topLeft());
        // A zero width or height makes the rectangle empty, yet its top left corner still counts,
        // so labels are held to their position as well.
        if (control.Bounds.isEmpty()) {
            EXPECT_TRUE(FitsItsText(dynamic_cast<TLabel&>(*control.Control)));
        } else {
            EXPECT_EQ(control.Control->size(), control.Bounds.size());
        }
        EXPECT_EQ(ShownText(control.Control), control.Text);
    }
    // Without this the image's (1, 1) could be measured from some other parent.
    EXPECT_EQ(StartForm->SelectedImage->parentWidget(), StartForm->Panel1);
}

TEST_F(StartWindow, startsWithTileSize64AndNoEntryChosen)
{
    EXPECT_EQ(StartForm->TileSizeCmbBox->Items(), (std::vector<std::string> { "16x16", "32x32", "64x64", "128x128" }));
    // The box shows "64x64" as mere text while no entry is chosen. ChooseTileSizeEntry therefore
    // starts from below entry 0.
    EXPECT_EQ(StartForm->TileSizeCmbBox->ItemIndex(), -1);
    EXPECT_EQ(StartForm->Sizing.TileSize, 64);
    EXPECT_FALSE(StartForm->Sizing.HasPicture());
    EXPECT_NE(StartForm->JpegImage, nullptr);
}

TEST_F(StartWindow, tabMovesBetweenStartAndTheTileSizeBoxOnly)
{
    StartForm->show();
    // Only an active window has a focus widget, so both the focus call and the Tab keys depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(StartForm));
    StartForm->StartBtn->setFocus();

    QTest::keyClick(StartForm, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), StartForm->TileSizeCmbBox);
    // The second Tab must lead back to the button, which proves that the chain has two stops and
    // no more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), StartForm->StartBtn);
}

TEST_F(StartWindow, theTileSizeLabelNamesTheTileSizeBoxForAScreenReader)
{
    EXPECT_EQ(StartForm->Label3->FocusControl(), StartForm->TileSizeCmbBox);
    auto const labels = QAccessible::queryAccessibleInterface(StartForm->TileSizeCmbBox)->relations(QAccessible::Label);
    // Stops the test here, because front() on an empty list is undefined.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Размер фрагмента:");
}

struct EntryCase {
    int Position;
    int32_t TileSize;
    // Columns by rows, each the smaller of the picture's and the screen's count. With 64-pixel
    // tiles the picture gives 1000 / 64 = 15 columns and the screen 800 / 64 = 12, so 12; for the
    // rows 500 / 64 = 7 is the smaller.
    std::string Board; // of a 1000 x 500 picture on the 800 x 800 screen
};

class TileSizeEntry : public StartWindow, public testing::WithParamInterface<EntryCase> { };

TEST_P(TileSizeEntry, setsOnlyTheTileSizeWhileNoPictureIsLoaded)
{
    ChooseTileSizeEntry(GetParam().Position);

    EXPECT_EQ(StartForm->Sizing.TileSize, GetParam().TileSize);
    EXPECT_EQ(StartForm->TileLbl->Caption(), "-- x --");
}

TEST_P(TileSizeEntry, recomputesTheBoardAtOnceWithAPicture)
{
    // The dimensions alone are enough for the board's arithmetic; no image needs to be loaded.
    StartForm->Sizing.SetPicture(1000, 500);

    ChooseTileSizeEntry(GetParam().Position);

    EXPECT_EQ(StartForm->Sizing.TileSize, GetParam().TileSize);
    EXPECT_EQ(StartForm->TileLbl->Caption(), GetParam().Board);
}

// The screen caps 16-pixel tiles at 32 columns and rows and the others at 800
// div the tile size; the picture gives 1000 and 500 div the tile size.
INSTANTIATE_TEST_SUITE_P(Entries, TileSizeEntry,
    testing::Values(
        EntryCase { 0, 16, "32x31" },
        EntryCase { 1, 32, "25x15" },
        EntryCase { 2, 64, "12x7" },
        EntryCase { 3, 128, "6x3" }));

struct TypedCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    char const* Name;
    QString Text;
    int32_t TileSize;
    std::string Board;
};

class TypedTileSize : public StartWindow, public testing::WithParamInterface<TypedCase> { };

// The comparison is exact: "16" does not stand for "16x16", and a leading space is not trimmed
// away.
TEST_P(TypedTileSize, countsAsChoosingOnlyWhenItEqualsAnEntry)
{
    StartForm->Sizing.SetPicture(1000, 500);
    // Moves the size off its initial 64 first. A rejected text must leave 32 and "25x15", so a
    // wrongly accepted " 64x64" shows up as 64.
    ChooseTileSizeEntry(1);
    QLineEdit& edit = *StartForm->TileSizeCmbBox->lineEdit();

    // The first key then replaces the old text; otherwise the typed characters would be added to
    // "32x32".
    edit.selectAll();
    QTest::keyClicks(&edit, GetParam().Text);

    EXPECT_EQ(StartForm->Sizing.TileSize, GetParam().TileSize);
    EXPECT_EQ(StartForm->TileLbl->Caption(), GetParam().Board);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedTileSize,
    testing::Values(
        TypedCase { "anEntry", "128x128", 128, "6x3" },
        TypedCase { "noEntry", "100x100", 32, "25x15" },
        TypedCase { "aNumber", "16", 32, "25x15" },
        TypedCase { "anEntryAfterASpace", " 64x64", 32, "25x15" }),
    [](auto const& tested) { return std::string(tested.param.Name); });

TEST_F(StartWindow, startWithNoPictureOpensNothingWhateverTheTileSize)
{
    StartForm->show();
    for (int position = 0; position < 4; ++position) {
        ChooseTileSizeEntry(position);

        QTest::mouseClick(StartForm->StartBtn, Qt::LeftButton);

        EXPECT_FALSE(GameForm->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Zero and negative numbers are written as they are. The "-- x --" placeholder does not come from
// here, so a caller that wants it has to choose it.
TEST(SizePairCaption, joinsTheNumbersWithAnXAndNoSpaces)
{
    EXPECT_EQ(SizePairCaption(12, 9), "12x9");
    EXPECT_EQ(SizePairCaption(1, 0), "1x0");
    EXPECT_EQ(SizePairCaption(800, 600), "800x600");
    EXPECT_EQ(SizePairCaption(-1, 10), "-1x10");
}

}
