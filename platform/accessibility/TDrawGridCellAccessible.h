// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TDrawGrid.h"
#include "platform/widgets/TGridCoord.h"

#include <QAccessibleInterface>
#include <QPointer>

// One cell of a draw grid as assistive technology sees it: its column and row,
// the owner's name and details for it, whether it is selected and whether it
// is the grid's current cell. It stays valid while the grid has such a cell.
class TDrawGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TDrawGridCellAccessible(TDrawGrid* grid, TGridCoord cell);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(QAccessibleInterface const*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, QString const&) override { }
    // On the screen.
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_cell.X; }
    int rowIndex() const override { return m_cell.Y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TDrawGrid> m_grid;
    TGridCoord m_cell;
};
