// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tests/TwoByTwoGame.h"

#include "platform/testing/AccessibilityEvents.h"

#include <QAccessibleInterface>

#include <string>
#include <vector>

namespace {

class GameForScreenReader : public TwoByTwoGame {
protected:
    QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(GameForm->MorvaneGrid); }
    // cellAt takes the row first, while these helpers take the column first, like Cell. Swapping
    // the two would go unnoticed on the diagonal cells and show only at (1, 0) and (0, 1).
    QAccessibleInterface* CellAt(int32_t col, int32_t row) { return Board()->tableInterface()->cellAt(row, col); }
    std::string NameOf(int32_t col, int32_t row) { return CellAt(col, row)->text(QAccessible::Name).toStdString(); }
    // Announcements of `type` about the cell (col, row) since the last look.
    std::vector<AnnouncedEvent> Announced(QAccessible::Event type) { return m_events.Take(type); }
    static AnnouncedEvent AboutCell(QAccessible::Event type, int32_t col, int32_t row)
    {
        // Events name a cell by its index counted along the rows of the two-column board: (1, 0)
        // is 1, (0, 1) is 2 and (1, 1) is 3. The 2 is the board's width, so this holds for no
        // other board.
        return { type, GameForm->MorvaneGrid, row * 2 + col };
    }

    AccessibilityEvents m_events;
};

}

TEST_F(GameForScreenReader, eachCellTellsItsPlaceAndWhetherItsTileIsHomeOrWhereItBelongs)
{
    ASSERT_NE(Board()->tableInterface(), nullptr);
    EXPECT_EQ(Board()->text(QAccessible::Name), "Игровое поле");
    EXPECT_EQ(Board()->text(QAccessible::Description), "Осталось: 2");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(GameForm)->text(QAccessible::Name), "Осталось: 2");

    struct Case {
        Cell Where;
        std::string Name;
    };
    // Names count from 1 and give the column before the row. Cell (0, 0) holds the tile that
    // belongs at (1, 1), hence "1, 1 из 2, 2"; the other two cells hold their own tiles and say
    // so.
    for (auto const& [where, name] : std::vector<Case> {
             { { 0, 0 }, "1, 1 из 2, 2" },
             { { 1, 0 }, "2, 1 на месте" },
             { { 0, 1 }, "1, 2 на месте" },
             { { 1, 1 }, "2, 2 из 1, 1" },
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NameOf(where.Col, where.Row), name);
        QAccessibleInterface* const cell = CellAt(where.Col, where.Row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), where.Col);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), where.Row);
        EXPECT_FALSE(cell->state().selected);
        EXPECT_EQ(cell->text(QAccessible::Description), "") << "no swap yet";
    }
}

TEST_F(GameForScreenReader, choosingAMisplacedCellSelectsItAndChoosingItAgainLetsGo)
{
    // Asking for the board makes its accessible interface if there is none yet. Clearing
    // afterwards leaves only the events of the click below.
    Board();
    m_events.Clear();

    Click(0, 0);

    EXPECT_TRUE(CellAt(0, 0)->state().selected);
    EXPECT_EQ(NameOf(0, 0), "1, 1 выбрана, из 2, 2");
    // Comparing whole vectors also rules out extra events: one click must announce one selection
    // and one new name.
    EXPECT_EQ(Announced(QAccessible::SelectionAdd), std::vector { AboutCell(QAccessible::SelectionAdd, 0, 0) });
    EXPECT_EQ(Announced(QAccessible::NameChanged), std::vector { AboutCell(QAccessible::NameChanged, 0, 0) });

    Click(0, 0);

    EXPECT_FALSE(CellAt(0, 0)->state().selected);
    EXPECT_EQ(Announced(QAccessible::SelectionRemove), std::vector { AboutCell(QAccessible::SelectionRemove, 0, 0) });
}

TEST_F(GameForScreenReader, aSwapAnnouncesBothCellsComingHomeAndTheCellItLandedOnTellsTheNewCount)
{
    Board();
    // The first choice is made before the events are cleared, so its own selection and name events
    // do not mix with those of the swap.
    Click(1, 1);
    m_events.Clear();

    Click(0, 0);

    EXPECT_EQ(NameOf(0, 0), "1, 1 на месте");
    EXPECT_EQ(NameOf(1, 1), "2, 2 на месте");
    // Only the cell clicked second, where the chosen tile landed, carries the new count. The cell
    // chosen first has an empty description, so the count is not read out twice.
    EXPECT_EQ(CellAt(0, 0)->text(QAccessible::Description), "Осталось: 0");
    EXPECT_EQ(CellAt(1, 1)->text(QAccessible::Description), "");
    EXPECT_FALSE(CellAt(1, 1)->state().selected);
    // The order counts as well as the content. An index of -1 stands for the widget itself and not
    // for one of its cells.
    EXPECT_EQ(Announced(QAccessible::NameChanged),
        (std::vector<AnnouncedEvent> { { QAccessible::NameChanged, GameForm, -1 }, AboutCell(QAccessible::NameChanged, 0, 0),
            AboutCell(QAccessible::NameChanged, 1, 1) }))
        << "the window's new caption first";
    // The second click swaps at once and never selects (0, 0), so (1, 1) is the only cell that
    // loses a selection.
    EXPECT_EQ(Announced(QAccessible::SelectionRemove), std::vector { AboutCell(QAccessible::SelectionRemove, 1, 1) });
    EXPECT_EQ(Board()->text(QAccessible::Description), "Осталось: 0");
    // The count changes in two places, the board's own description and that of the cell the swap
    // landed on, and the board must be announced first.
    EXPECT_EQ(Announced(QAccessible::DescriptionChanged),
        (std::vector<AnnouncedEvent> { { QAccessible::DescriptionChanged, GameForm->MorvaneGrid, -1 },
            AboutCell(QAccessible::DescriptionChanged, 0, 0) }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(GameForm)->text(QAccessible::Name), "Осталось: 0");
}
