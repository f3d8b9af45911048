// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TDrawGridCellAccessible.h"

#include <QWidget>
#include <QWindow>

// Answers questions about one cell by asking the grid each time; only the cell's place and a
// guarded pointer to the grid are kept. Once the grid is destroyed or has shrunk past the cell,
// isValid() turns false, and text, rect and state give empty or invalid answers.
TDrawGridCellAccessible::TDrawGridCellAccessible(TDrawGrid* grid, TGridCoord cell)
    : m_grid(grid)
    , m_cell(cell)
{
}

bool TDrawGridCellAccessible::isValid() const
{
    return m_grid && m_cell.X < m_grid->ColCount() && m_cell.Y < m_grid->RowCount();
}

QWindow* TDrawGridCellAccessible::window() const
{
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TDrawGridCellAccessible::parent() const
{
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

QString TDrawGridCellAccessible::text(QAccessible::Text type) const
{
    if (!isValid())
        return {};
    if (type == QAccessible::Name)
        return QString::fromStdString(m_grid->DescribeCell(m_cell.X, m_cell.Y).Name);
    if (type == QAccessible::Description)
        return QString::fromStdString(m_grid->DescribeCell(m_cell.X, m_cell.Y).Details);
    return {};
}

QRect TDrawGridCellAccessible::rect() const
{
    if (!isValid())
        return {};
    TRect const cell = m_grid->CellRect(m_cell.X, m_cell.Y);
    // CellRect counts from the grid's own corner, so the corner is moved to screen coordinates
    // while the size stays.
    return QRect(m_grid->mapToGlobal(QPoint(cell.Left, cell.Top)), QSize(cell.Width(), cell.Height()));
}

QAccessible::State TDrawGridCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    // The current cell counts as focused only while the grid itself has the focus.
    state.focused = m_grid->hasFocus() && m_cell == TGridCoord { m_grid->Col(), m_grid->Row() };
    state.selected = isSelected();
    return state;
}

void* TDrawGridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the pointer becomes void*: with two base classes, the table cell
    // part need not start where the object does.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool TDrawGridCellAccessible::isSelected() const
{
    return isValid() && m_grid->DescribeCell(m_cell.X, m_cell.Y).Selected;
}
