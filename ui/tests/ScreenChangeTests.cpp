// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/ModalWindows.h"
#include "platform/testing/OffscreenScreens.h"
#include "platform/testing/QtPrinters.h"
#include "ui/Captions.h"
#include "ui/tests/StartWindowFixture.h"

#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <string>

namespace {

// The start window showing a 1000 x 500 photo with 64-pixel tiles: a 12 x 7
// board on the 800 x 800 screen. The screens come back as they were after
// each test.
class ScreenChange : public StartWindow {
protected:
    ScreenChange()
    {
        QString const photo = m_directory.filePath("photo.jpg");
        WritePhoto(photo);
        StartForm->show();
        application->Invoke([&] { StartForm->OpenPicture(photo.toStdString()); });
    }

    // Presses Start and returns the board the game window deals, in columns
    // and rows; `meanwhile` runs while the game window is open.
    static QSize BoardOfTheNextDeal(std::function<void()> const& meanwhile = [] {})
    {
        QSize board;
        ModalWindowAnswer const answer([&](QWidget& window) {
            meanwhile();
            board = { GameForm->MorvaneGrid->ColCount(), GameForm->MorvaneGrid->RowCount() };
            window.close();
        });
        QTest::mouseClick(StartForm->StartBtn, Qt::LeftButton);
        return board;
    }

    QTemporaryDir m_directory;
    // Declared after the windows, so the screens are put back while they live.
    OffscreenScreens m_screens;
};

struct ChangeCase {
    char const* Name;
    std::function<void(OffscreenScreens&)> Change;
    std::string Board;
};

void PrintTo(ChangeCase const& change, std::ostream* out) { *out << change.Name; }

class ScreenChangeOfKind : public ScreenChange, public testing::WithParamInterface<ChangeCase> { };

TEST_P(ScreenChangeOfKind, makesTheTileCountAndTheNextDealFitTheScreenAsItIs)
{
    ASSERT_EQ(StartForm->TileLbl->Caption(), "12x7");

    GetParam().Change(m_screens);

    EXPECT_EQ(StartForm->TileLbl->Caption(), GetParam().Board);
    QSize const board = BoardOfTheNextDeal();
    EXPECT_EQ(SizePairCaption(board.width(), board.height()), GetParam().Board);
    EXPECT_TRUE(application.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, ScreenChangeOfKind,
    testing::Values(
        // 400 x 300 holds 6 x 4 tiles of 64 pixels; so does 800 x 600 scaled to 200 %.
        ChangeCase { "newSizeOfThePrimaryScreen", [](OffscreenScreens& screens) { screens.ResizePrimary({ 400, 300 }); },
            "6x4" },
        ChangeCase { "anotherScreenMadePrimary",
            [](OffscreenScreens& screens) { screens.ReplacePrimary("Beamer", { 640, 480 }); }, "10x7" }),
    [](testing::TestParamInfo<ChangeCase> const& change) { return change.param.Name; });

TEST_F(ScreenChange, leavesTheBoardOfAnOpenGameWindowAsDealt)
{
    std::string tileCountMeanwhile;
    QSize const board = BoardOfTheNextDeal([&] {
        m_screens.ResizePrimary({ 400, 300 });
        tileCountMeanwhile = StartForm->TileLbl->Caption();
    });

    EXPECT_EQ(board, QSize(12, 7));
    EXPECT_EQ(GameForm->GameBoard.Cols(), 12);
    EXPECT_EQ(tileCountMeanwhile, "6x4");
}

}
