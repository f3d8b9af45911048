// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TDrawGridAccessible.h"

#include "platform/accessibility/TDrawGridAnnouncer.h"
#include "platform/accessibility/TDrawGridCellAccessible.h"
#include "platform/widgets/TDrawGrid.h"

#include <QPoint>

#include <memory>

TDrawGridAccessible::TDrawGridAccessible(TDrawGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

TDrawGridAccessible::~TDrawGridAccessible()
{
    for (auto const& [cell, id] : m_cells)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TDrawGridAccessible::Create(QString const&, QObject* object)
{
    // Without Q_OBJECT the grid passes for a plain QWidget, so it is told apart
    // by its type rather than by the class name.
    auto* const grid = dynamic_cast<TDrawGrid*>(object);
    if (!grid)
        return nullptr;
    // From now on a screen reader is told what changes on the grid.
    if (!grid->Listener())
        grid->SetListener(std::make_unique<TDrawGridAnnouncer>(*grid));
    return new TDrawGridAccessible(grid);
}

TDrawGrid* TDrawGridAccessible::Grid() const
{
    return static_cast<TDrawGrid*>(widget());
}

void* TDrawGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role TDrawGridAccessible::role() const
{
    return QAccessible::Table;
}

int TDrawGridAccessible::childCount() const
{
    return columnCount() * rowCount();
}

QAccessibleInterface* TDrawGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return cellAt(index / columnCount(), index % columnCount());
}

int TDrawGridAccessible::indexOfChild(QAccessibleInterface const* child) const
{
    auto* const cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || !child->isValid() || cell->table() != this)
        return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* TDrawGridAccessible::childAt(int x, int y) const
{
    QPoint const point = Grid()->mapFromGlobal(QPoint(x, y));
    if (!Grid()->rect().contains(point) || point.x() >= columnCount() * Grid()->DefaultColWidth()
        || point.y() >= rowCount() * Grid()->DefaultRowHeight())
        return nullptr;
    return cellAt(point.y() / Grid()->DefaultRowHeight(), point.x() / Grid()->DefaultColWidth());
}

QAccessibleInterface* TDrawGridAccessible::focusChild() const
{
    if (!Grid()->hasFocus())
        return QAccessibleWidget::focusChild();
    return cellAt(Grid()->Row(), Grid()->Col());
}

QAccessibleInterface* TDrawGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    // A cell not asked for before has id 0, which names no interface.
    QAccessible::Id& id = m_cells[TGridCoord { column, row }];
    if (QAccessibleInterface* const known = QAccessible::accessibleInterface(id))
        return known;
    auto* const cell = new TDrawGridCellAccessible(Grid(), TGridCoord { column, row });
    id = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int TDrawGridAccessible::selectedCellCount() const
{
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> TDrawGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> selected;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (Grid()->DescribeCell(column, row).Selected)
                selected.append(cellAt(row, column));
        }
    }
    return selected;
}

int TDrawGridAccessible::columnCount() const
{
    return Grid()->ColCount();
}

int TDrawGridAccessible::rowCount() const
{
    return Grid()->RowCount();
}

void TDrawGridAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // The grid only ever resizes as a whole; the cells it no longer has go.
    for (auto cell = m_cells.begin(); cell != m_cells.end();) {
        if (cell->first.X < columnCount() && cell->first.Y < rowCount()) {
            ++cell;
            continue;
        }
        QAccessible::deleteAccessibleInterface(cell->second);
        cell = m_cells.erase(cell);
    }
}
