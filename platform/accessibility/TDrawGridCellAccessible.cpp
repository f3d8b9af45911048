// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TDrawGridCellAccessible.h"

#include <QWidget>
#include <QWindow>

TDrawGridCellAccessible::TDrawGridCellAccessible(TDrawGrid* grid, int32_t col, int32_t row)
    : m_grid(grid)
    , m_col(col)
    , m_row(row)
{
}

bool TDrawGridCellAccessible::isValid() const
{
    return m_grid && m_col < m_grid->ColCount() && m_row < m_grid->RowCount();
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
        return QString::fromStdString(m_grid->DescribeCell(m_col, m_row).Name);
    if (type == QAccessible::Description)
        return QString::fromStdString(m_grid->DescribeCell(m_col, m_row).Details);
    return {};
}

QRect TDrawGridCellAccessible::rect() const
{
    if (!isValid())
        return {};
    TRect const cell = m_grid->CellRect(m_col, m_row);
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
    state.focused = m_grid->hasFocus() && m_col == m_grid->Col() && m_row == m_grid->Row();
    state.selected = isSelected();
    return state;
}

void* TDrawGridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool TDrawGridCellAccessible::isSelected() const
{
    return isValid() && m_grid->DescribeCell(m_col, m_row).Selected;
}
