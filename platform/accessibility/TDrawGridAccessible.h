// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TGridCoord.h"

#include <QAccessibleWidget>

#include <map>

class TDrawGrid;

// What assistive technology (a screen reader) is told about a draw grid: a
// table of its cells, each named by the grid's owner (TDrawGrid::OnDescribeCell),
// the current cell as the focused one. Qt creates it on the first question
// about a grid and keeps it until the grid is destroyed.
class TDrawGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TDrawGridAccessible(TDrawGrid* grid);

    // The factory for QAccessible::installFactory: this interface for a
    // TDrawGrid, nothing for any other object.
    static QAccessibleInterface* Create(QString const& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    // The cells, row by row.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(QAccessibleInterface const* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    // Whole rows and columns are never selected.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

protected:
    ~TDrawGridAccessible() override;

private:
    TDrawGrid* Grid() const;

    // Cell interfaces by their cell, made on first request and registered
    // with Qt, which hands them out by id.
    mutable std::map<TGridCoord, QAccessible::Id> m_cells;
};
