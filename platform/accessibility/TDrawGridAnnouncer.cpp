// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TDrawGridAnnouncer.h"

#include "platform/widgets/TDrawGrid.h"

#include <QAccessible>

#include <cstddef>

// Keeps a snapshot of every cell's description and turns the differences from it into Qt
// accessibility events. The constructor and GridShown take the snapshot without announcing;
// CellsChanged compares with it, then replaces it. SizeChanged empties it, so the next
// CellsChanged on a grid with cells only refills it. An index in the snapshot is also the child
// number an event carries.
TDrawGridAnnouncer::TDrawGridAnnouncer(TDrawGrid& grid)
    : m_grid(grid)
    , m_announced(Descriptions())
{
}

void TDrawGridAnnouncer::GridShown()
{
    m_announced = Descriptions();
}

std::vector<TGridCellDescription> TDrawGridAnnouncer::Descriptions() const
{
    std::vector<TGridCellDescription> descriptions;
    descriptions.reserve(static_cast<std::size_t>(m_grid.ColCount() * m_grid.RowCount()));
    for (int32_t row = 0; row < m_grid.RowCount(); ++row) {
        for (int32_t col = 0; col < m_grid.ColCount(); ++col)
            descriptions.push_back(m_grid.DescribeCell(col, row));
    }
    return descriptions;
}

void TDrawGridAnnouncer::CellsChanged()
{
    std::vector<TGridCellDescription> current = Descriptions();
    // Without earlier descriptions of this size there is nothing to compare
    // with; the change of size has told the listeners to read the cells again.
    if (current.size() == m_announced.size()) {
        // Descriptions() goes row by row, so with 3 columns index 5 is column 2 of row 1.
        for (std::size_t index = 0; index < current.size(); ++index) {
            int const child = static_cast<int>(index);
            if (current[index].Name != m_announced[index].Name) {
                QAccessibleEvent renamed(&m_grid, QAccessible::NameChanged);
                renamed.setChild(child);
                QAccessible::updateAccessibility(&renamed);
            }
            if (current[index].Details != m_announced[index].Details) {
                QAccessibleEvent detailed(&m_grid, QAccessible::DescriptionChanged);
                detailed.setChild(child);
                QAccessible::updateAccessibility(&detailed);
            }
            if (current[index].Selected != m_announced[index].Selected) {
                // This state marks which flags changed, not their new values, so selected is set
                // for a deselected cell too.
                QAccessible::State changed;
                changed.selected = true;
                QAccessibleStateChangeEvent state(&m_grid, changed);
                state.setChild(child);
                QAccessible::updateAccessibility(&state);
                QAccessibleEvent selection(&m_grid, current[index].Selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
                selection.setChild(child);
                QAccessible::updateAccessibility(&selection);
            }
        }
    }
    // Replaced even when the sizes differed, so that the next call has something to compare with.
    m_announced = std::move(current);
}

void TDrawGridAnnouncer::CurrentCellMoved()
{
    if (!m_grid.hasFocus())
        return;
    QAccessibleEvent focus(&m_grid, QAccessible::Focus);
    // The same numbering as in Descriptions(): column 1 of row 1 in 3 columns is child 4.
    focus.setChild(m_grid.Row() * m_grid.ColCount() + m_grid.Col());
    QAccessible::updateAccessibility(&focus);
}

void TDrawGridAnnouncer::SizeChanged()
{
    // Emptied because equal counts do not mean equal places: 3 x 2 and 2 x 3 both have 6 cells.
    m_announced.clear();
    QAccessibleTableModelChangeEvent reset(&m_grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}
