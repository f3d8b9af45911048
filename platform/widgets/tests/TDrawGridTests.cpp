// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/GridMouse.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TDrawGrid.h"
#include "platform/widgets/TGridCoord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Reports = std::vector<TGridCoord>;

// A 5 x 4 grid of 10-pixel cells fills its 50 x 40 widget exactly.
constexpr int32_t Cols = 5;
constexpr int32_t Rows = 4;
constexpr int32_t CellSize = 10;

// The 5 puts the point in the middle of a 10-pixel cell, away from its edges: Inside(2, 1) is (25,
// 15). Tests about the edges themselves write their pixels out.
QPoint Inside(int32_t col, int32_t row)
{
    return { col * CellSize + 5, row * CellSize + 5 };
}

// The toolkit delivers the second press of a double click as its own event.
void DoubleClick(TDrawGrid& grid, QPoint at)
{
    ClickAt(grid, at);
    // The press event's place is taken by the double-click event, and the release after it keeps
    // the grid from being left with a button held.
    SendMouse(grid, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    ReleaseAt(grid, at);
}

void Hover(TDrawGrid& grid, QPoint at)
{
    // Both button arguments are NoButton: a move has no button of its own, and the empty set of
    // held buttons is what makes this a hover and not a drag.
    SendMouse(grid, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void Key(TDrawGrid& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&grid, key, modifiers);
}

// Positive deltas roll away from the user.
void Wheel(TDrawGrid& grid, int delta)
{
    // The pointer stays over cell (0, 0) whatever the current cell is. A notch toward the user
    // from (2, 1) is expected to give (2, 2), so these cases also show that the wheel counts from
    // the current cell and not from the pointer.
    QPointF const at(5, 5);
    QWheelEvent event(at, grid.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns and does not take the event over, so the event can live
    // on the stack and its reports are there for the next line to check.
    QCoreApplication::sendEvent(&grid, &event);
}

// Gives each test a fresh, active 5 x 4 grid whose choices are recorded in order in m_reports. A
// test may put its own handler in OnSelectCell; from then on the fixture records neither cells nor
// times.
class GridTest : public testing::Test {
protected:
    GridTest()
    {
        m_grid.SetColCount(Cols);
        m_grid.SetRowCount(Rows);
        m_grid.SetDefaultColWidth(CellSize);
        m_grid.SetDefaultRowHeight(CellSize);
        m_grid.SetWidth(Cols * CellSize);
        m_grid.SetHeight(Rows * CellSize);
        // The bool is left as it came, so the choice stands and the current cell moves. Both
        // vectors grow together here, but StartAt empties m_reports alone: a test that reads the
        // times must clear both itself.
        m_grid.OnSelectCell = [this](TDrawGrid&, int32_t col, int32_t row, bool&) {
            m_reports.push_back({ col, row });
            m_reportTimes.push_back(m_clock.elapsed());
        };
        m_grid.show();
        m_grid.activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and a
        // constructor cannot do that. The window must be active for the grid to have the focus,
        // which the wheel needs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_grid));
        // A QElapsedTimer has no defined elapsed time until it is started, so a report must not
        // arrive before this line.
        m_clock.start();
    }

    // The timer of the steps taken while the pointer is dragged beyond the board.
    QTimer& DragStep() { return *m_grid.findChild<QTimer*>("dragStep"); }

    // Waits for `count` more steps of a drag beyond the board, whether or not
    // they move, so that a step that must not move had its chance to.
    void WaitForDragSteps(int count)
    {
        int steps = 0;
        // After the grid's own handler: each counted step has been taken.
        QMetaObject::Connection const counting = QObject::connect(&DragStep(), &QTimer::timeout, [&] { ++steps; });
        // qWaitFor runs the event loop, without which the timer could not fire. A timeout is
        // recorded without leaving the function, so the disconnection below still happens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return steps >= count; }, HangMilliseconds))
            << "the steps stopped after " << steps;
        // The timer belongs to the grid and outlives this call, while the handler holds a
        // reference to the local counter; left connected, the next step would write to a dead
        // variable.
        QObject::disconnect(counting);
    }

    // Only a hang takes this long: steps come every 60 ms.
    static constexpr int HangMilliseconds = 20'000;

    // Makes (col, row) the current cell by clicking it, then forgets that report.
    void StartAt(TGridCoord cell)
    {
        ClickAt(m_grid, Inside(cell.X, cell.Y));
        m_reports.clear();
    }

    // Members are built in this order and destroyed in reverse, so the application is there before
    // the grid and outlives it.
    TestApplication m_application;
    TDrawGrid m_grid;
    Reports m_reports;
    // Milliseconds on m_clock, one entry for each report the fixture's own handler takes.
    std::vector<qint64> m_reportTimes;
    QElapsedTimer m_clock;
};

// One row of the input table: the fixture clicks Start, forgets that report, runs Input on the
// grid and compares what was reported with Expected, order included. An empty Expected means that
// no report may come.
struct InputCase {
    char const* Name;
    TGridCoord Start;
    std::function<void(TDrawGrid&)> Input;
    Reports Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(InputCase const& c, std::ostream* out) { *out << c.Name; }

// Has a neighbour on all four sides, so any single step has room. Above it there is just row 0,
// which is why a second wheel notch upward is expected to report nothing.
TGridCoord const Middle { 2, 1 };
TGridCoord const TopLeft { 0, 0 };
TGridCoord const BottomRight { Cols - 1, Rows - 1 };

// The table is built during static initialisation, but its lambdas run inside a test, when the
// grid exists. Nothing outside them may touch a widget.
std::vector<InputCase> const InputCases {
    // Keys; Shift never matters.
    { "leftReportsTheCellToTheLeft", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Left); }, { { 1, 1 } } },
    { "rightReportsTheCellToTheRight", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Right); }, { { 3, 1 } } },
    { "upReportsTheCellAbove", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Up); }, { { 2, 0 } } },
    { "downReportsTheCellBelow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Down); }, { { 2, 2 } } },
    { "homeReportsTheFirstColumn", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Home); }, { { 0, 1 } } },
    { "endReportsTheLastColumn", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_End); }, { { 4, 1 } } },
    { "pageUpReportsTheFirstRow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_PageUp); }, { { 2, 0 } } },
    { "pageDownReportsTheLastRow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_PageDown); }, { { 2, 3 } } },
    { "ctrlLeftReportsTheFirstColumn", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Left, Qt::ControlModifier); }, { { 0, 1 } } },
    { "ctrlRightReportsTheLastColumn", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Right, Qt::ControlModifier); }, { { 4, 1 } } },
    { "ctrlHomeReportsTheFirstCell", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Home, Qt::ControlModifier); }, { { 0, 0 } } },
    { "ctrlEndReportsTheLastCell", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_End, Qt::ControlModifier); }, { { 4, 3 } } },
    { "ctrlPageUpReportsTheFirstRow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_PageUp, Qt::ControlModifier); }, { { 2, 0 } } },
    { "ctrlPageDownReportsTheLastRow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_PageDown, Qt::ControlModifier); }, { { 2, 3 } } },
    { "ctrlUpReportsNothing", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Up, Qt::ControlModifier); }, {} },
    { "ctrlDownReportsNothing", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Down, Qt::ControlModifier); }, {} },
    { "shiftMakesNoDifferenceToAnArrow", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Left, Qt::ShiftModifier); }, { { 1, 1 } } },
    { "shiftMakesNoDifferenceToCtrlEnd", Middle,
        [](TDrawGrid& g) { Key(g, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); }, { { 4, 3 } } },
    { "otherKeysReportNothing", Middle, [](TDrawGrid& g) { Key(g, Qt::Key_Space); Key(g, Qt::Key_Return); }, {} },
    { "keysMoveOnFromTheLastReportedCell", Middle,
        [](TDrawGrid& g) { Key(g, Qt::Key_Right); Key(g, Qt::Key_Down); Key(g, Qt::Key_Home); }, { { 3, 1 }, { 3, 2 }, { 0, 2 } } },
    // At the edge a key would not move the current cell.
    { "keysAtTheEdgeReportNothing", TopLeft,
        [](TDrawGrid& g) {
            // At (0, 0) Left and Home have no column to go to, and Up and PageUp no row. The two
            // Ctrl keys below aim at column 0 or at the first cell, where the grid already is.
            for (Qt::Key key : { Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp })
                Key(g, key);
            Key(g, Qt::Key_Home, Qt::ControlModifier);
            Key(g, Qt::Key_Left, Qt::ControlModifier);
        },
        {} },
    { "keysAtTheFarEdgeReportNothing", BottomRight,
        [](TDrawGrid& g) {
            // The same at (4, 3), the last column and row; Ctrl+End aims at the very cell that is
            // current.
            for (Qt::Key key : { Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown })
                Key(g, key);
            Key(g, Qt::Key_End, Qt::ControlModifier);
        },
        {} },

    // The wheel, in notches of 120 units.
    { "wheelTowardTheUserReportsTheRowBelow", Middle, [](TDrawGrid& g) { Wheel(g, -120); }, { { 2, 2 } } },
    { "wheelAwayFromTheUserReportsTheRowAbove", Middle, [](TDrawGrid& g) { Wheel(g, 120); }, { { 2, 0 } } },
    { "smallWheelMovementsAddUpToANotch", Middle,
        [](TDrawGrid& g) { Wheel(g, -40); Wheel(g, -40); }, {} },
    { "threeFortiesMakeOneNotch", Middle,
        [](TDrawGrid& g) { Wheel(g, -40); Wheel(g, -40); Wheel(g, -40); }, { { 2, 2 } } },
    { "twoNotchesAtOnceReportTwoRows", Middle, [](TDrawGrid& g) { Wheel(g, -240); }, { { 2, 2 }, { 2, 3 } } },
    { "wheelAtTheEdgeReportsNothing", Middle, [](TDrawGrid& g) { Wheel(g, 120); Wheel(g, 120); }, { { 2, 0 } } },

    // The mouse.
    { "leftPressReportsTheCellUnderIt", Middle, [](TDrawGrid& g) { ClickAt(g, Inside(4, 3)); }, { { 4, 3 } } },
    { "leftPressOnTheCurrentCellReportsItAgain", Middle, [](TDrawGrid& g) { ClickAt(g, Inside(2, 1)); }, { { 2, 1 } } },
    { "pressesOnACellEdgeBelongToThatCell", Middle,
        [](TDrawGrid& g) { ClickAt(g, { 10, 19 }); ClickAt(g, { 29, 30 }); }, { { 1, 1 }, { 2, 3 } } },
    { "rightAndMiddlePressesReportNothing", Middle,
        [](TDrawGrid& g) { ClickAt(g, Inside(4, 3), Qt::RightButton); ClickAt(g, Inside(0, 0), Qt::MiddleButton); }, {} },
    { "secondPressOfADoubleClickReportsNothing", Middle,
        [](TDrawGrid& g) { DoubleClick(g, Inside(3, 3)); }, { { 3, 3 } } },
    { "draggingReportsEachFurtherCellEntered", TopLeft,
        [](TDrawGrid& g) {
            PressAt(g, Inside(0, 0));
            // Pixel (9, 9) is the last one of cell (0, 0), since 9 / 10 is 0, so this move stays
            // inside the pressed cell and must add no report.
            DragTo(g, { 9, 9 });
            DragTo(g, Inside(1, 0));
            DragTo(g, Inside(1, 1));
            // Jumps from (1, 1) to (4, 3) in one move: the cell arrived at is expected, and none
            // of those passed over.
            DragTo(g, Inside(4, 3));
            ReleaseAt(g, Inside(4, 3));
        },
        { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 4, 3 } } },
    { "movingWithoutTheLeftButtonReportsNothing", Middle,
        [](TDrawGrid& g) {
            Hover(g, Inside(0, 0));
            // No left button is held from here on, so neither the hover, nor this press, nor the
            // move after it may choose a cell.
            PressAt(g, Inside(1, 1), Qt::RightButton);
            DragTo(g, Inside(3, 3));
        },
        {} },
    { "draggingEndsWithTheRelease", Middle,
        [](TDrawGrid& g) {
            // The click includes its release, so the move that follows must not carry on as a drag
            // into cell (1, 0).
            ClickAt(g, Inside(0, 0));
            Hover(g, Inside(1, 0));
        },
        { { 0, 0 } } },
};

// Joins the fixture to the table: GoogleTest builds a new object for each case, so no case sees
// the current cell or wheel remainder of another.
class GridInput : public GridTest, public testing::WithParamInterface<InputCase> { };

}

TEST_P(GridInput, reportsTheCellsItMovesTo)
{
    InputCase const& c = GetParam();
    StartAt(c.Start);

    c.Input(m_grid);

    EXPECT_EQ(m_reports, c.Expected);
    // back() on an empty vector is undefined, so the current cell is compared just for cases that
    // report. There the last report has to be where the grid ended up.
    if (!c.Expected.empty()) {
        EXPECT_EQ(m_grid.Col(), c.Expected.back().X);
        EXPECT_EQ(m_grid.Row(), c.Expected.back().Y);
    }
}

// The case's Name becomes the end of the test's name. GoogleTest takes letters, digits and
// underscores there, and no name twice in a suite.
INSTANTIATE_TEST_SUITE_P(TDrawGrid, GridInput, testing::ValuesIn(InputCases),
    [](testing::TestParamInfo<InputCase> const& param) { return param.param.Name; });

namespace {

struct EdgeCase {
    char const* Name;
    TGridCoord Start;
    QPoint Pointer; // where the pointer is dragged, outside the 50 x 40 board
    // The steps up to the point where no side the pointer is beyond has room left; the steps after
    // that must add nothing.
    Reports Expected;
};

void PrintTo(EdgeCase const& c, std::ostream* out) { *out << c.Name; }

// An axis moves when the pointer is off the board along it. From (2, 1), {70, 15} is past x = 50
// but level with a row, so the column alone steps: 3, then 4. With {5, 60} the x lies over column
// 0, yet the row alone moves. From (4, 1), {80, 80} is beyond both, but the column is already the
// last.
std::vector<EdgeCase> const EdgeCases {
    { "rightOfTheBoardStepsRightUpToTheLastColumn", Middle, { 70, 15 }, { { 3, 1 }, { 4, 1 } } },
    { "aboveAndLeftStepsDiagonallyToTheFirstCell", Middle, { -5, -5 }, { { 1, 0 }, { 0, 0 } } },
    { "belowStepsDownEvenWithThePointerOverAnotherColumn", Middle, { 5, 60 }, { { 2, 2 }, { 2, 3 } } },
    { "beyondACornerStepsAlongTheEdgeThatStillHasRoom", { 4, 1 }, { 80, 80 }, { { 4, 2 }, { 4, 3 } } },
    { "beyondTheCornerOfTheCurrentCellStepsNowhere", BottomRight, { 80, 80 }, {} },
};

class GridDragBeyondTheEdge : public GridTest, public testing::WithParamInterface<EdgeCase> { };

}

TEST_P(GridDragBeyondTheEdge, stepsOneCellAtATimeTowardThePointer)
{
    EdgeCase const& c = GetParam();
    // A press without a release, where StartAt would click: it makes the start cell current and
    // leaves the drag open. Its own report is dropped on the next line.
    PressAt(m_grid, Inside(c.Start.X, c.Start.Y));
    m_reports.clear();

    DragTo(m_grid, c.Pointer);
    EXPECT_TRUE(m_reports.empty()) << "the first step waits for the timer";
    // Two steps more than the expected reports, so a step too far would be caught. For the corner
    // case, which expects none, that still waits for two steps.
    WaitForDragSteps(static_cast<int>(c.Expected.size()) + 2);

    EXPECT_EQ(m_reports, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(TDrawGrid, GridDragBeyondTheEdge, testing::ValuesIn(EdgeCases),
    [](testing::TestParamInfo<EdgeCase> const& param) { return param.param.Name; });

// The player is promised a step every 60 ms. Timed over a long run of steps,
// the pace holds within bounds wide enough for a busy machine's late timers,
// yet a step several times too quick or too slow shows.
TEST_F(GridTest, stepsBeyondTheEdgeComeEverySixtyMillisecondsOnAverage)
{
    constexpr double PromisedMilliseconds = 60;
    constexpr int32_t Steps = 15;
    // Sixteen columns, so that from column 0 there are exactly 15 steps to the last one. The
    // widget is widened to 160 pixels to match, and the pointer goes to x = 180, off its right
    // side.
    m_grid.SetColCount(Steps + 1);
    m_grid.SetWidth((Steps + 1) * CellSize);
    PressAt(m_grid, Inside(0, 0));
    m_reports.clear();
    m_reportTimes.clear();
    // Read before the move, so the wait for the first step counts too: 15 steps then span 15
    // intervals, and 900 ms gives a pace of 60.
    qint64 const movedAt = m_clock.elapsed();

    DragTo(m_grid, { (Steps + 1) * CellSize + 20, 5 });
    (void)QTest::qWaitFor([&] { return m_reports.size() >= static_cast<std::size_t>(Steps); },
        static_cast<int>(Steps * 3 * PromisedMilliseconds) + 1000);

    // The wait above gives up after 15 * 3 * 60 + 1000 = 3700 ms and its result is dropped, so a
    // shortfall shows here. It must be fatal, because back() below needs entries to read.
    ASSERT_EQ(m_reports.size(), static_cast<std::size_t>(Steps));
    EXPECT_EQ(m_reports.back(), (TGridCoord { Steps, 0 }));
    double const pace = static_cast<double>(m_reportTimes.back() - movedAt) / Steps;
    // Stores the measured pace in the test's result record, so a drift within the bounds can still
    // be followed.
    RecordProperty("averageStepMilliseconds", std::to_string(pace));
    // The bounds are 30 ms and 180 ms a step.
    EXPECT_GE(pace, PromisedMilliseconds / 2);
    EXPECT_LE(pace, PromisedMilliseconds * 3);
}

TEST_F(GridTest, releasingBeyondTheEdgeStopsTheSteps)
{
    StartAt(Middle);
    PressAt(m_grid, Inside(2, 1));
    DragTo(m_grid, { 70, 15 });
    ReleaseAt(m_grid, { 70, 15 });
    m_reports.clear();

    // Asking the timer itself needs no waiting: one that is not active has no further step to
    // take.
    EXPECT_FALSE(DragStep().isActive());
    EXPECT_EQ(m_reports, Reports {});
}

TEST_F(GridTest, draggingBackOntoTheBoardReportsTheCellUnderThePointer)
{
    StartAt(Middle);
    PressAt(m_grid, Inside(2, 1));
    DragTo(m_grid, { 70, 15 });
    // Two steps lead from column 2 to column 4, the last. Should another come before the next
    // move, it has nowhere to go and the expected list still holds.
    WaitForDragSteps(2);
    DragTo(m_grid, Inside(4, 1)); // the current cell already: nothing new
    DragTo(m_grid, Inside(1, 2));

    EXPECT_FALSE(DragStep().isActive()) << "no step comes once the pointer is back";
    // The first entry is the press on the cell that was already current, which reports again; then
    // come the two steps, and last the cell dragged to.
    EXPECT_EQ(m_reports, (Reports { { 2, 1 }, { 3, 1 }, { 4, 1 }, { 1, 2 } }));
}

TEST_F(GridTest, aRefusedChoiceLeavesTheCurrentCellWhereItWas)
{
    StartAt(Middle);
    // Replaced after StartAt, because the starting click has to be accepted for Middle to become
    // the current cell.
    m_grid.OnSelectCell = [this](TDrawGrid&, int32_t col, int32_t row, bool& canSelect) {
        m_reports.push_back({ col, row });
        canSelect = false;
    };

    ClickAt(m_grid, Inside(4, 3));
    Key(m_grid, Qt::Key_Right);

    // The key's report is (3, 1), one to the right of Middle. Had the refused click moved the
    // grid, the key would have started from (4, 3).
    EXPECT_EQ(m_reports, (Reports { { 4, 3 }, { 3, 1 } }));
    EXPECT_EQ((TGridCoord { m_grid.Col(), m_grid.Row() }), Middle);
}

TEST_F(GridTest, shrinkingPullsTheCurrentCellInsideWithoutReporting)
{
    StartAt(BottomRight);

    // The current cell (4, 3) is pulled to the nearest one left: column 1 of two, then row 0 of
    // one.
    m_grid.SetColCount(2);
    m_grid.SetRowCount(0); // a grid keeps at least one row

    EXPECT_EQ(m_reports, Reports {});
    EXPECT_EQ(m_grid.ColCount(), 2);
    EXPECT_EQ(m_grid.RowCount(), 1);
    EXPECT_EQ((TGridCoord { m_grid.Col(), m_grid.Row() }), (TGridCoord { 1, 0 }));

    // Growing again does not bring the old place back: the grid keeps (1, 0) and remembers no
    // earlier cell.
    m_grid.SetColCount(Cols);
    m_grid.SetRowCount(Rows);
    EXPECT_EQ((TGridCoord { m_grid.Col(), m_grid.Row() }), (TGridCoord { 1, 0 }));
}

namespace {

// A window holding the grid and, after it in the focus order, a line edit.
class GridBesideAnotherControl : public testing::Test {
protected:
    GridBesideAnotherControl()
    {
        // The layout is installed on the window at once, so each addWidget also makes the window
        // the control's parent.
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_grid);
        layout->addWidget(m_other);
        m_grid->OnSelectCell = [this](TDrawGrid&, int32_t col, int32_t row, bool&) { m_reports.push_back({ col, row }); };
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    TestApplication m_application;
    QWidget m_window;
    // Both controls start without a parent and are deleted by m_window once the constructor has
    // added them to its layout; the fixture must not delete them.
    TDrawGrid* m_grid = new TDrawGrid;
    QLineEdit* m_other = new QLineEdit;
    Reports m_reports;
};

}

TEST_F(GridBesideAnotherControl, leftPressTakesTheFocusAndOtherButtonsDoNot)
{
    m_other->setFocus();

    ClickAt(*m_grid, Inside(1, 1), Qt::RightButton);
    EXPECT_TRUE(m_other->hasFocus());
    // Sent straight to the grid although the line edit has the focus, so it is the grid that has
    // to ignore it. The empty list covers the right press as well.
    Wheel(*m_grid, -120);
    EXPECT_EQ(m_reports, Reports {}) << "the wheel only works with the focus";

    ClickAt(*m_grid, Inside(1, 1));
    EXPECT_TRUE(m_grid->hasFocus());
}

TEST_F(GridBesideAnotherControl, tabLeavesTheGridWithoutReporting)
{
    m_grid->setFocus();

    // The key is handed to the grid first, so the grid must let it through to Qt's focus handling
    // and not count it as a move.
    QTest::keyClick(m_grid, Qt::Key_Tab);

    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(m_reports, Reports {});
}

namespace {

TColor ColourOfCell(int32_t col, int32_t row)
{
    // Each cell gets a colour of its own, so a cell drawn in the wrong place shows. The largest
    // values, 4 * 40 = 160 and 3 * 60 = 180, stay within a channel's 255.
    return qRgb(col * 40, row * 60, 200);
}

}

TEST_F(GridTest, eachRepaintDrawsEveryCellIntoItsOwnSquare)
{
    StartAt({ 3, 2 });
    Reports drawn;
    Reports current;
    m_grid.OnDrawCell = [&](TDrawGrid& sender, int32_t col, int32_t row, TRect rect, TGridDrawState state) {
        drawn.push_back({ col, row });
        if (state.Selected)
            current.push_back({ col, row });
        EXPECT_EQ(rect, Bounds(col * CellSize, row * CellSize, CellSize, CellSize));
        sender.Canvas().Brush.Color = ColourOfCell(col, row);
        sender.Canvas().FillRect(rect);
    };

    // grab() paints before it returns, so both lists are filled by the next line. The conversion
    // to RGB32 makes each pixel opaque, as qRgb's colours are.
    QImage const shot = m_grid.grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(Cols * Rows));
    EXPECT_EQ(current, (Reports { { 3, 2 } }));
    // Fatal, because the loops below turn pixels into cells: x from 30 to 39 is column 3. A larger
    // image would lead to cells that do not exist.
    ASSERT_EQ(shot.size(), QSize(Cols * CellSize, Rows * CellSize));
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(shot.pixel(x, y), ColourOfCell(x / CellSize, y / CellSize)) << x << "," << y;
    }

    // The grab has already filled the list. Invalidate must lead to a repaint through the event
    // loop, and that one has to draw all 20 cells again.
    drawn.clear();
    m_grid.Invalidate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.size() == static_cast<std::size_t>(Cols * Rows); }));
}

TEST_F(GridTest, marksTheKeyboardsPlaceFromAMovingKeyUntilALeftPress)
{
    StartAt({ 0, 0 });
    Reports marked;
    // Tells a repaint that marked no cell from no repaint at all; an empty list alone could mean
    // either.
    bool painted = false;
    m_grid.OnDrawCell = [&](TDrawGrid&, int32_t col, int32_t row, TRect, TGridDrawState state) {
        painted = true;
        if (state.KeyboardPlace)
            marked.push_back({ col, row });
    };
    // The cells marked by the repaint the grid asks for itself: the owner
    // repaints nothing here, as it need not when a move chooses nothing.
    auto const markedAtNextRepaint = [&] {
        marked.clear();
        painted = false;
        // The flag is set at the first cell, but the wait looks at it between events, when the
        // whole paint is over and the marks are complete.
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted; })) << "no repaint";
        return marked;
    };
    // Forces a paint instead of waiting for one, for the checks that are about the mark and not
    // about whether the grid asks to be repainted.
    auto const markedNow = [&] {
        marked.clear();
        m_grid.grab();
        return marked;
    };
    ASSERT_TRUE(m_grid.hasFocus());
    EXPECT_EQ(markedNow(), Reports {}) << "before any key";

    Key(m_grid, Qt::Key_Right);
    EXPECT_EQ(markedAtNextRepaint(), (Reports { { 1, 0 } }));
    Key(m_grid, Qt::Key_Down);
    EXPECT_EQ(markedAtNextRepaint(), (Reports { { 1, 1 } })) << "it follows the current cell";
    Wheel(m_grid, -120);
    EXPECT_EQ(markedAtNextRepaint(), (Reports { { 1, 2 } })) << "the wheel leaves it shown";

    ClickAt(m_grid, Inside(3, 3));
    EXPECT_EQ(markedAtNextRepaint(), Reports {});
    // Moves the current cell from (3, 3) to (3, 2), still without a mark: the wheel keeps a mark
    // that is there but does not bring one up.
    Wheel(m_grid, 120);
    EXPECT_EQ(markedNow(), Reports {}) << "the wheel does not show it";

    StartAt({ 0, 0 });
    // Left has nowhere to go from (0, 0) and reports nothing, so the repaint has to come from the
    // grid itself.
    Key(m_grid, Qt::Key_Left);
    EXPECT_EQ(markedAtNextRepaint(), (Reports { { 0, 0 } })) << "a key at the edge shows where the keyboard is";
}

// A window closed and opened again (a new game) starts without the mark.
TEST_F(GridBesideAnotherControl, forgetsTheKeyboardsPlaceWhenHidden)
{
    bool marked = false;
    // Gathers over all the cells of a paint, and over several paints, so it has to be reset by
    // hand before the one that counts.
    m_grid->OnDrawCell = [&](TDrawGrid&, int32_t, int32_t, TRect, TGridDrawState state) { marked |= state.KeyboardPlace; };
    m_grid->setMinimumSize(Cols * CellSize, Rows * CellSize);
    // Applies the new minimum at once instead of at the next layout event, so the grabs below have
    // a grid of at least 50 x 40 to draw.
    m_window.layout()->activate();
    m_grid->setFocus();
    QTest::keyClick(m_grid, Qt::Key_Left);
    m_grid->grab();
    // Without a mark to begin with, its absence at the end would prove nothing.
    ASSERT_TRUE(marked);

    m_grid->hide();
    m_grid->show();
    // Hiding takes the focus away. It is given back and checked, so that a missing mark cannot be
    // put down to a missing focus.
    m_grid->setFocus();
    ASSERT_TRUE(m_grid->hasFocus());
    marked = false;
    m_grid->grab();

    EXPECT_FALSE(marked);
}
