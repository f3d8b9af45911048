// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TDrawGrid.h"

#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/TestApplication.h"

#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// A 3 x 2 grid of 10-pixel cells whose owner names each cell by its place
// unless `names` says otherwise, adds the details in `details` and selects the
// cells listed in `selected`.
class GridAccessibility : public testing::Test {
protected:
    GridAccessibility()
    {
        m_grid.SetColCount(3);
        m_grid.SetRowCount(2);
        m_grid.SetDefaultColWidth(10);
        m_grid.SetDefaultRowHeight(10);
        m_grid.resize(30, 20);
        // The lambda reads the three containers at each call, so a test changes a cell by editing
        // them; the grid learns of it only through Invalidate().
        m_grid.OnDescribeCell = [this](TDrawGrid&, int32_t col, int32_t row) {
            std::string const place = std::to_string(col) + "," + std::to_string(row);
            return TGridCellDescription { m_names.contains(place) ? m_names.at(place) : place, m_selected.contains(place),
                m_details.contains(place) ? m_details.at(place) : "" };
        };
        m_grid.show();
        m_grid.activateWindow();
        // The focus tests depend on an active window, since a widget in an inactive one does not
        // have the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_grid));
    }

    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(&m_grid); }
    // Takes the column first, as the grid does, and swaps the two for Qt's cellAt, which takes the
    // row first.
    QAccessibleInterface* CellAt(int32_t col, int32_t row) { return Table()->tableInterface()->cellAt(row, col); }

    // Declared before the grid so that it is built first and destroyed last: a widget needs the
    // application object.
    TestApplication m_application;
    AccessibilityEvents m_events;
    TDrawGrid m_grid;
    std::map<std::string, std::string> m_names;
    std::map<std::string, std::string> m_details;
    std::set<std::string> m_selected;
};

}

TEST_F(GridAccessibility, theGridIsATableOfItsCellsCountedRowByRow)
{
    QAccessibleInterface* const table = Table();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->tableInterface()->columnCount(), 3);
    EXPECT_EQ(table->tableInterface()->rowCount(), 2);
    ASSERT_EQ(table->childCount(), 6);

    // Child 4 is 1 * 3 + 1, which is column 1 of row 1.
    QAccessibleInterface* const cell = table->child(4);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cell->text(QAccessible::Name), "1,1");
    EXPECT_EQ(table->indexOfChild(cell), 4);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(cell, CellAt(1, 1)) << "a cell keeps one interface";
    // One 10-pixel column and one 10-pixel row precede the cell, so it starts at 10, 10 in the
    // grid.
    EXPECT_EQ(cell->rect(), QRect(m_grid.mapToGlobal(QPoint(10, 10)), QSize(10, 10)));
    // 25 falls in column 2 (20 to 29) and 5 in row 0 (0 to 9); childAt expects screen coordinates.
    QPoint const middle = m_grid.mapToGlobal(QPoint(25, 5));
    EXPECT_EQ(table->childAt(middle.x(), middle.y()), CellAt(2, 0));
}

TEST_F(GridAccessibility, cellsAreSelectedAsTheOwnerSaysAndTheCurrentCellHasTheFocus)
{
    m_selected = { "2,1" };
    m_grid.setFocus();

    EXPECT_TRUE(CellAt(2, 1)->state().selected);
    EXPECT_FALSE(CellAt(0, 0)->state().selected);
    EXPECT_EQ(Table()->tableInterface()->selectedCells(), QList<QAccessibleInterface*> { CellAt(2, 1) });
    // Nothing has moved the current cell, so it is still the first one.
    EXPECT_TRUE(CellAt(0, 0)->state().focused);
    EXPECT_EQ(Table()->focusChild(), CellAt(0, 0));
}

TEST_F(GridAccessibility, invalidatingAnnouncesJustTheCellsWhoseDescriptionChanged)
{
    // Asking for the interface makes the announcer start listening. It must happen before the
    // edits below, or its first snapshot would already hold them and no difference would be found.
    Table();
    m_events.Clear();
    m_names["1,0"] = "renamed";
    m_details["0,1"] = "more";
    m_selected = { "2,1" };

    m_grid.Invalidate();

    // Child numbers are row * 3 + column: 1, 3 and 5 for the three edited cells.
    int const renamed = 1;
    int const detailed = 1 * 3 + 0;
    int const selected = 1 * 3 + 2;
    EXPECT_EQ(m_events.Take(QAccessible::NameChanged), (std::vector<AnnouncedEvent> { { QAccessible::NameChanged, &m_grid, renamed } }));
    EXPECT_EQ(m_events.Take(QAccessible::DescriptionChanged),
        (std::vector<AnnouncedEvent> { { QAccessible::DescriptionChanged, &m_grid, detailed } }));
    EXPECT_EQ(CellAt(0, 1)->text(QAccessible::Description), "more");
    EXPECT_EQ(CellAt(1, 0)->text(QAccessible::Description), "");
    // One selected cell causes two events: a state change and an addition to the selection.
    EXPECT_EQ(m_events.Take(QAccessible::StateChanged), (std::vector<AnnouncedEvent> { { QAccessible::StateChanged, &m_grid, selected } }));
    EXPECT_EQ(m_events.Take(QAccessible::SelectionAdd), (std::vector<AnnouncedEvent> { { QAccessible::SelectionAdd, &m_grid, selected } }));

    // The first Invalidate() left the selected cell in the snapshot, so emptying the set shows up
    // as one removal.
    m_selected.clear();
    m_grid.Invalidate();

    EXPECT_EQ(m_events.Take(QAccessible::SelectionRemove), (std::vector<AnnouncedEvent> { { QAccessible::SelectionRemove, &m_grid, selected } }));
    // The new name was announced the first time and is now part of the snapshot, so it is not
    // announced again.
    EXPECT_EQ(m_events.Take(QAccessible::NameChanged), std::vector<AnnouncedEvent> {});
}

TEST_F(GridAccessibility, movingTheCurrentCellFocusesTheNewCell)
{
    Table();
    // Moves are announced only while the grid has the focus. It is taken before the events are
    // cleared, so that events from taking it are not counted.
    m_grid.setFocus();
    m_events.Clear();

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_grid, &right);

    // The key moves from column 0 to column 1 of row 0, which is child 1.
    EXPECT_EQ(m_events.Take(QAccessible::Focus), (std::vector<AnnouncedEvent> { { QAccessible::Focus, &m_grid, 1 } }));
    EXPECT_TRUE(CellAt(1, 0)->state().focused);
}

TEST_F(GridAccessibility, shrinkingTheGridRetiresTheCellsItNoLongerHas)
{
    // The id is kept instead of the pointer, because the interface may be deleted when the grid
    // shrinks and an id can still be looked up then.
    QAccessible::Id const lastColumn = QAccessible::uniqueId(CellAt(2, 1));
    m_events.Clear();

    m_grid.SetColCount(2);

    EXPECT_EQ(m_events.Take(QAccessible::TableModelChanged).size(), 1u);
    EXPECT_EQ(Table()->childCount(), 4);
    EXPECT_EQ(CellAt(2, 1), nullptr);
    // With 2 columns child 3 is 1 * 2 + 1, column 1 of row 1; with 3 columns the same number meant
    // column 0 of row 1. A cell looked up under its old number would fail here.
    EXPECT_EQ(Table()->child(3), CellAt(1, 1));
    QAccessibleInterface* const retired = QAccessible::accessibleInterface(lastColumn);
    // Either outcome will do: the interface is gone, or it remains and reports itself invalid.
    EXPECT_TRUE(!retired || !retired->isValid());
}
