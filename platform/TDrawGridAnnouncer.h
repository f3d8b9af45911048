// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TGridCellDescription.h"

#include <vector>

class TDrawGrid;

// Tells assistive technology (a screen reader) what changes on a draw grid:
// the cells whose description changed, the current cell when it moves, and a
// new size. Until assistive technology first asks about the grid nobody
// listens, so nothing is announced and no cell is described.
class TDrawGridAnnouncer {
public:
    explicit TDrawGridAnnouncer(TDrawGrid& grid);

    // Assistive technology has asked about the grid: announce from now on.
    void Start();

    // The grid is being shown; its owner has set up what it shows by now.
    void GridShown();
    // The grid is to be repainted: announce the cells whose name, details or
    // selection differ from what was announced last.
    void CellsChanged();
    // The current cell moved; announced while the grid has the focus.
    void CurrentCellMoved();
    // The columns or rows changed: listeners read every cell again.
    void SizeChanged();

private:
    // Every cell's description, row by row as the table's children are counted.
    std::vector<TGridCellDescription> Descriptions() const;

    TDrawGrid& m_grid;
    bool m_announcing = false;
    // The descriptions last announced; empty until the grid is shown after a
    // change of size, when they are taken afresh.
    std::vector<TGridCellDescription> m_announced;
};
