// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include "core/testing/ScriptedRandomSource.h"
#include "platform/testing/BusyCursorShown.h"
#include "platform/testing/GridMouse.h"
#include "platform/testing/ModalWindows.h"
#include "platform/testing/QtPrinters.h"
#include "platform/testing/RefuseNextLargeBlock.h"
#include "platform/testing/TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A picture whose every pixel differs from its neighbours, so a tile out of
// place or a pixel drawn over cannot go unnoticed.
QImage Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF));
    }
    return picture;
}

// The draws of a shuffle that swaps the given pairs of cells first; every later
// draw is 0, which swaps cell (0, 0) with itself.
std::vector<int32_t> SwapsFirst(std::vector<std::pair<Cell, Cell>> const& swaps)
{
    std::vector<int32_t> draws;
    for (auto const& [first, second] : swaps)
        draws.insert(draws.end(), { first.Col, first.Row, second.Col, second.Row });
    return draws;
}

struct ShownMessage {
    std::string Text;
    std::string CaptionMeanwhile;
    friend bool operator==(ShownMessage const&, ShownMessage const&) = default;
};

void PrintTo(ShownMessage const& message, std::ostream* out)
{
    *out << '"' << message.Text << "\" under \"" << message.CaptionMeanwhile << '"';
}

// Both windows as start-up creates them, with a picture in the start window and
// the shuffle scripted. Message boxes are recorded instead of waiting.
class GameWindow : public testing::Test {
protected:
    GameWindow()
    {
        GameForm->GameRandom = &m_random;
        m_application->MessageBox = [this](TMessageBoxIcon, std::string const& text) {
            m_messages.push_back({ text, GameForm->Caption() });
        };
    }

    // Loads `picture` as the start window would and chooses the tile size.
    void LoadPicture(QImage const& picture, int32_t tileSize)
    {
        StartForm->SelectedImage->Picture().Assign(TBitmap(picture));
        StartForm->Sizing.SetPicture(picture.width(), picture.height());
        StartForm->Sizing.TileSize = tileSize;
        StartForm->UpdateBoardSize();
    }

    void ScriptShuffle(std::vector<int32_t> draws) { m_random = ScriptedRandomSource(std::move(draws)); }

    // Presses Start and runs `play` inside the game window's modal loop; the
    // window is closed afterwards unless `play` closed it.
    void PlayAGame(std::function<void()> play)
    {
        ModalWindowAnswer const answer([&](QWidget& window) {
            play();
            window.close();
        });
        StartForm->StartBtn->click();
    }

    static void Click(Cell cell)
    {
        TDrawGrid& grid = *GameForm->MorvaneGrid;
        ClickAt(grid, CellCentre(grid, cell.Col, cell.Row));
    }

    QImage Shot() const { return GameForm->MorvaneGrid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    ScriptedRandomSource m_random;
    // After the random source: the windows go before what they draw from.
    TestApplication m_application { StartForm, GameForm };
    std::vector<ShownMessage> m_messages;
};

// What a cell should show: the tile cut from `source`, then the inverted
// dash-dot outline when the tile is not at home, then the yellow frame when
// the cell is selected, then the keyboard's mark when the keyboard is there.
QImage ExpectedCell(
    QImage const& picture, int32_t tileSize, Cell source, bool misplaced, bool selected, bool keyboardPlace = false)
{
    int32_t const t = tileSize;
    QImage cell = picture.copy(source.Col * t, source.Row * t, t, t);
    if (misplaced) {
        // The outline's pixels in drawing order: right along row 4, down column
        // t - 4, left along row t - 4, up column 4; dash 9, gap 6, dot 3, gap 6.
        std::vector<QPoint> ring;
        for (int x = 4; x < t - 4; ++x)
            ring.emplace_back(x, 4);
        for (int y = 4; y < t - 4; ++y)
            ring.emplace_back(t - 4, y);
        for (int x = t - 4; x > 4; --x)
            ring.emplace_back(x, t - 4);
        for (int y = t - 4; y > 4; --y)
            ring.emplace_back(4, y);
        for (std::size_t step = 0; step < ring.size(); ++step) {
            std::size_t const phase = step % 24;
            if (phase < 9 || (phase >= 15 && phase < 18))
                cell.setPixel(ring[step], ~cell.pixel(ring[step]) | 0xFF000000);
        }
    }
    if (selected) {
        for (int i = 0; i < t; ++i) {
            for (QPoint edge : { QPoint(i, 0), QPoint(i, t - 1), QPoint(0, i), QPoint(t - 1, i) })
                cell.setPixel(edge, clYellow);
        }
    }
    if (keyboardPlace) {
        // A black square one pixel in from the edge, a white one inside it.
        for (int i = 1; i < t - 1; ++i) {
            for (QPoint edge : { QPoint(i, 1), QPoint(i, t - 2), QPoint(1, i), QPoint(t - 2, i) })
                cell.setPixel(edge, clBlack);
        }
        for (int i = 2; i < t - 2; ++i) {
            for (QPoint edge : { QPoint(i, 2), QPoint(i, t - 3), QPoint(2, i), QPoint(t - 3, i) })
                cell.setPixel(edge, clWhite);
        }
    }
    return cell;
}

// "" when the cell at `at` of the board shows exactly `expected`, else the first difference.
std::string DifferenceInCell(QImage const& board, Cell at, QImage const& expected)
{
    int32_t const t = expected.width();
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            QRgb const shown = board.pixel(at.Col * t + x, at.Row * t + y);
            if (shown != expected.pixel(x, y)) {
                std::ostringstream out;
                out << "cell (" << at.Col << ", " << at.Row << ") pixel (" << x << ", " << y << ") is " << std::hex
                    << shown << ", expected " << expected.pixel(x, y);
                return out.str();
            }
        }
    }
    return "";
}

// Every tile size, on a 2 x 2 board whose shuffle swaps the two cells of its
// main diagonal: (0, 0) and (1, 1) are misplaced, (0, 1) and (1, 0) at home.
class GameWindowDrawing : public GameWindow, public testing::WithParamInterface<int32_t> {
protected:
    GameWindowDrawing()
        : m_tileSize(GetParam())
        , m_picture(Picture(2 * m_tileSize, 2 * m_tileSize))
    {
        LoadPicture(m_picture, m_tileSize);
        ScriptShuffle(SwapsFirst({ { { 0, 0 }, { 1, 1 } } }));
        GameForm->show();
    }

    // "" when all four cells show what they should.
    std::string DifferenceOnBoard(Cell selected = { -1, -1 }, bool solved = false, Cell keyboardPlace = { -1, -1 })
    {
        QImage const board = Shot();
        for (Cell const cell : { Cell { 0, 0 }, Cell { 0, 1 }, Cell { 1, 0 }, Cell { 1, 1 } }) {
            bool const diagonal = cell.Col == cell.Row;
            bool const misplaced = diagonal && !solved;
            Cell const source = misplaced ? Cell { 1 - cell.Col, 1 - cell.Row } : cell;
            bool const isSelected = cell.Col == selected.Col && cell.Row == selected.Row;
            bool const isKeyboardPlace = cell.Col == keyboardPlace.Col && cell.Row == keyboardPlace.Row;
            std::string difference = DifferenceInCell(board, cell,
                ExpectedCell(m_picture, m_tileSize, source, misplaced, isSelected, isKeyboardPlace));
            if (!difference.empty())
                return difference;
        }
        return "";
    }

    int32_t m_tileSize;
    QImage m_picture;
};

}

TEST_P(GameWindowDrawing, misplacedCellsCarryTheInvertedOutlineAndCellsAtHomeArePlain)
{
    ASSERT_EQ(Shot().size(), QSize(2 * m_tileSize, 2 * m_tileSize));
    EXPECT_EQ(DifferenceOnBoard(), "");
}

TEST_P(GameWindowDrawing, onlyTheSelectedCellCarriesTheFrameUntilDeselected)
{
    Click({ 0, 0 });
    EXPECT_EQ(DifferenceOnBoard({ 0, 0 }), "");

    Click({ 1, 0 }); // at home: changes nothing
    EXPECT_EQ(DifferenceOnBoard({ 0, 0 }), "");

    Click({ 0, 0 });
    EXPECT_EQ(DifferenceOnBoard(), "");
}

TEST_P(GameWindowDrawing, aSwapSendingBothTilesHomeLeavesThemPlain)
{
    Click({ 1, 1 });
    Click({ 0, 0 });

    EXPECT_EQ(DifferenceOnBoard({ -1, -1 }, true), "");
    EXPECT_EQ(m_messages, (std::vector<ShownMessage> { { "Картинка собрана!", "Осталось: 0" } }));
}

TEST_P(GameWindowDrawing, aKeyMarksTheKeyboardsPlaceWhichFollowsItUntilAClick)
{
    GameForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(GameForm));
    TDrawGrid& grid = *GameForm->MorvaneGrid;
    ASSERT_TRUE(grid.hasFocus());

    QTest::keyClick(&grid, Qt::Key_Right); // onto a tile at home, which is not chosen
    EXPECT_EQ(DifferenceOnBoard({ -1, -1 }, false, { 1, 0 }), "");
    QTest::keyClick(&grid, Qt::Key_Down); // onto a misplaced tile, which is
    EXPECT_EQ(DifferenceOnBoard({ 1, 1 }, false, { 1, 1 }), "");

    Click({ 0, 0 });
    EXPECT_EQ(DifferenceOnBoard({ -1, -1 }, true), "") << "a click takes the mark away";
}

INSTANTIATE_TEST_SUITE_P(TileSizes, GameWindowDrawing, testing::Values(16, 32, 64, 128),
    [](testing::TestParamInfo<int32_t> const& param) { return "tilesOf" + std::to_string(param.param); });

TEST_F(GameWindow, aWholeGamePlayedByClicksEndsWithOneCompletionMessage)
{
    // A 3 x 2 board of 32-pixel tiles with five cells out of place.
    LoadPicture(Picture(100, 70), 32);
    ScriptShuffle(SwapsFirst({ { { 0, 0 }, { 1, 0 } }, { { 1, 0 }, { 2, 1 } }, { { 0, 1 }, { 2, 0 } } }));
    std::vector<std::string> captions;
    std::string startCaption;

    PlayAGame([&] {
        startCaption = GameForm->Caption();
        // Choose the first misplaced cell, then the cell holding its tile.
        for (int swaps = 0; GameForm->GameBoard.Remaining > 0 && swaps < 6; ++swaps) {
            Cell misplaced { 0, 0 };
            Cell holder { 0, 0 };
            for (int32_t c = 0; c < 3; ++c) {
                for (int32_t r = 0; r < 2; ++r) {
                    if (!GameForm->GameBoard.IsTileInPlace(c, r) && GameForm->GameBoard.IsTileInPlace(misplaced.Col, misplaced.Row))
                        misplaced = { c, r };
                }
            }
            for (int32_t c = 0; c < 3; ++c) {
                for (int32_t r = 0; r < 2; ++r) {
                    if (GameForm->GameBoard.CellTile[c][r] == GameForm->GameBoard.HomeTile[misplaced.Col][misplaced.Row])
                        holder = { c, r };
                }
            }
            Click(misplaced);
            Click(holder);
            captions.push_back(GameForm->Caption());
        }
        // A finished board takes no more choices.
        Click({ 0, 0 });
        Click({ 2, 1 });
    });

    EXPECT_EQ(startCaption, "Осталось: 5");
    EXPECT_EQ(captions, (std::vector<std::string> { "Осталось: 4", "Осталось: 2", "Осталось: 0" }));
    EXPECT_EQ(m_messages, (std::vector<ShownMessage> { { "Картинка собрана!", "Осталось: 0" } }));
    EXPECT_EQ(GameForm->ImageList.Count(), 0) << "closing empties the tile list";
    EXPECT_TRUE(StartForm->isEnabled());
}

TEST_F(GameWindow, aDragFromOneMisplacedCellOntoAnotherSwapsThem)
{
    // A 3 x 2 board of 32-pixel tiles whose shuffle swapped (0, 0) and (2, 1).
    LoadPicture(Picture(96, 64), 32);
    ScriptShuffle(SwapsFirst({ { { 0, 0 }, { 2, 1 } } }));
    std::vector<std::string> captions;

    PlayAGame([&] {
        TDrawGrid& grid = *GameForm->MorvaneGrid;
        captions.push_back(GameForm->Caption());
        PressAt(grid, CellCentre(grid, 0, 0));
        DragTo(grid, CellCentre(grid, 1, 0)); // over a cell at home, which cannot be chosen
        DragTo(grid, CellCentre(grid, 2, 1));
        ReleaseAt(grid, CellCentre(grid, 2, 1));
        captions.push_back(GameForm->Caption());
    });

    EXPECT_EQ(captions, (std::vector<std::string> { "Осталось: 2", "Осталось: 0" }));
    EXPECT_EQ(m_messages, (std::vector<ShownMessage> { { "Картинка собрана!", "Осталось: 0" } }));
    EXPECT_EQ(GameForm->GameBoard.CellTile, GameForm->GameBoard.HomeTile);
}

TEST_F(GameWindow, aTwelveByNineBoardOfSixtyFourPixelTilesOpensCentredAt768x576)
{
    LoadPicture(Picture(800, 600), 64);
    ScriptShuffle(SwapsFirst({ { { 3, 4 }, { 11, 8 } } }));

    GameForm->show();

    EXPECT_EQ(GameForm->size(), QSize(768, 576));
    EXPECT_EQ(GameForm->MorvaneGrid->geometry(), QRect(0, 0, 768, 576));
    // The offscreen desktop is 800 x 800.
    EXPECT_EQ(GameForm->pos(), QPoint(16, 112));
    EXPECT_EQ(GameForm->Caption(), "Осталось: 2");
}

TEST_F(GameWindow, startingAgainDealsANewBoardFromIdentifierZero)
{
    LoadPicture(Picture(800, 600), 64);
    ScriptShuffle(SwapsFirst({ { { 0, 0 }, { 1, 0 } } }));
    PlayAGame([&] { Click({ 0, 0 }); });
    GameForm->GameBoard.HomeTile[11][8] = -5;
    int32_t listed = 0;
    int32_t selected = 0;

    PlayAGame([&] {
        listed = GameForm->ImageList.Count();
        selected = GameForm->GameBoard.SelCol;
    });

    EXPECT_EQ(listed, 12 * 9);
    for (int32_t c = 0; c < 12; ++c) {
        for (int32_t r = 0; r < 9; ++r)
            EXPECT_EQ(GameForm->GameBoard.HomeTile[c][r], c * 9 + r);
    }
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(m_random.ReseedCount, 2);
}

TEST_F(GameWindow, aSmallerNextBoardOpensWhereTheWindowWasWithTheCurrentCellPulledInsideUnchosen)
{
    // The first game leaves (11, 8) selected and current, and (5, 3) holding
    // its tile: choosing (5, 3) against these tables would finish that game.
    LoadPicture(Picture(800, 600), 64);
    ScriptShuffle(SwapsFirst({ { { 11, 8 }, { 5, 3 } } }));
    PlayAGame([&] {
        Click({ 11, 8 });
        // Where the next, 768-pixel-wide window still fits on the 800-pixel
        // screen, its frame included.
        GameForm->move(20, 40);
    });
    int32_t const leftInCorner = GameForm->GameBoard.CellTile[11][8];
    LoadPicture(Picture(800, 600), 128);
    QPoint place;
    QSize size;

    PlayAGame([&] {
        place = GameForm->pos();
        size = GameForm->size();
    });

    EXPECT_EQ(place, QPoint(20, 40));
    EXPECT_EQ(size, QSize(6 * 128, 4 * 128));
    EXPECT_EQ(GameForm->MorvaneGrid->Col(), 5);
    EXPECT_EQ(GameForm->MorvaneGrid->Row(), 3);
    EXPECT_EQ(GameForm->GameBoard.CellTile[11][8], leftInCorner);
    EXPECT_EQ(m_messages, std::vector<ShownMessage> {});
}

TEST_F(GameWindow, aBoardWithoutCellsShowsOneEmptyCellThatCannotBeChosen)
{
    // 100 x 50 pixels give one column and no row of 64-pixel tiles.
    LoadPicture(Picture(100, 50), 64);
    GameForm->GameBoard.CellTile[0][0] = 7;

    GameForm->show();
    Click({ 0, 0 });

    EXPECT_EQ(StartForm->Sizing.BoardCols, 1);
    EXPECT_EQ(StartForm->Sizing.BoardRows, 0);
    EXPECT_EQ(GameForm->Caption(), "Осталось: 0");
    EXPECT_EQ(GameForm->size(), QSize(64, 64));
    EXPECT_EQ(GameForm->ImageList.Count(), 0);
    EXPECT_EQ(GameForm->GameBoard.CellTile[0][0], 7);
    EXPECT_EQ(GameForm->GameBoard.SelCol, -1);
    QImage const board = Shot();
    QRgb const face = GameForm->palette().color(QPalette::Window).rgb();
    EXPECT_EQ(board.pixel(0, 0), face);
    EXPECT_EQ(board.pixel(63, 63), face);
    EXPECT_EQ(board.pixel(4, 4), face);
    EXPECT_EQ(m_messages, std::vector<ShownMessage> {});
}

TEST_F(GameWindow, aDealRefusedMemoryOpensOnAnEmptyBoardThatNoChoiceCompletes)
{
    // A first game on a 3 x 2 board of 32-pixel tiles, whose shuffle swapped
    // (0, 0) with (1, 0) and (0, 1) with (2, 1). The player sends (0, 1) and
    // (2, 1) home and selects (0, 0): against these tables, choosing (1, 0)
    // would finish the game.
    LoadPicture(Picture(96, 64), 32);
    ScriptShuffle(SwapsFirst({ { { 0, 0 }, { 1, 0 } }, { { 0, 1 }, { 2, 1 } } }));
    PlayAGame([&] {
        Click({ 0, 1 });
        Click({ 2, 1 });
        Click({ 0, 0 });
    });
    ASSERT_EQ(GameForm->Caption(), "Осталось: 2");
    ASSERT_EQ(m_messages, std::vector<ShownMessage> {});
    // The next board, 12 x 9 tiles of 64 pixels, needs a new block of 1.7 MB
    // for its tiles, and the system refuses it.
    LoadPicture(Picture(800, 600), 64);
    bool opened = false;
    std::string caption;
    QImage board;
    std::string captionAfterChoices;
    bool refused = false;

    {
        RefuseNextLargeBlock const refusal(1 << 20);
        PlayAGame([&] {
            opened = true;
            caption = GameForm->Caption();
            board = Shot();
            for (Cell const cell : { Cell { 1, 0 }, Cell { 0, 0 }, Cell { 1, 0 }, Cell { 2, 1 }, Cell { 11, 8 } })
                Click(cell);
            captionAfterChoices = GameForm->Caption();
        });
        refused = refusal.Refused();
    }

    ASSERT_TRUE(refused) << "the deal asked for no block of a megabyte or more";
    EXPECT_EQ(m_messages, (std::vector<ShownMessage> { { "Not enough memory.", "Осталось: 0" } }));
    EXPECT_TRUE(opened) << "the window opens all the same";
    EXPECT_EQ(caption, "Осталось: 0");
    EXPECT_EQ(captionAfterChoices, "Осталось: 0");
    ASSERT_EQ(board.size(), QSize(768, 576));
    QImage empty(64, 64, QImage::Format_RGB32);
    empty.fill(GameForm->palette().color(QPalette::Window));
    int32_t cellsNotEmpty = 0;
    for (int32_t c = 0; c < 12; ++c) {
        for (int32_t r = 0; r < 9; ++r)
            cellsNotEmpty += board.copy(c * 64, r * 64, 64, 64) == empty ? 0 : 1;
    }
    EXPECT_EQ(cellsNotEmpty, 0) << "no tile, outline or frame of either game";
}

// Records whether the pointer was busy as each deal began drawing.
class CursorWatchingDraws final : public RandomSource {
public:
    void Reseed() override { BusyAtEachDeal.push_back(BusyCursorShown()); }
    int32_t Next(int32_t) override { return 0; }

    std::vector<bool> BusyAtEachDeal;
};

TEST_F(GameWindow, dealsUnderTheBusyCursorAndPlaysWithTheArrowAlsoAfterARefusedDeal)
{
    CursorWatchingDraws draws;
    GameForm->GameRandom = &draws;
    LoadPicture(Picture(96, 64), 32);
    bool busyInTheGame = true;
    PlayAGame([&] { busyInTheGame = QGuiApplication::overrideCursor() != nullptr; });
    // The next board needs a block of 1.7 MB for its tiles, which is refused.
    LoadPicture(Picture(800, 600), 64);
    std::vector<bool> busyUnderTheBox;
    m_application->MessageBox = [&](TMessageBoxIcon, std::string const&) {
        busyUnderTheBox.push_back(QGuiApplication::overrideCursor() != nullptr);
    };
    {
        RefuseNextLargeBlock const refusal(1 << 20);
        PlayAGame([] {});
    }
    GameForm->GameRandom = &m_random;

    EXPECT_EQ(draws.BusyAtEachDeal, std::vector<bool> { true }) << "the refused deal draws nothing";
    EXPECT_FALSE(busyInTheGame);
    EXPECT_EQ(busyUnderTheBox, std::vector<bool> { false });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
