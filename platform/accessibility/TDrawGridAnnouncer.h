// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TDrawGridListener.h"
#include "platform/widgets/TGridCellDescription.h"

#include <vector>

class TDrawGrid;

// Tells assistive technology (a screen reader) what changes on a draw grid:
// the cells whose description changed, the current cell when it moves, and a
// new size. It listens to the grid from the first time assistive technology
// asks about it; until then nobody listens, so nothing is announced and no
// cell is described.
class TDrawGridAnnouncer : public TDrawGridListener {
public:
    // Takes every cell's description as the one announced last.
    explicit TDrawGridAnnouncer(TDrawGrid& grid);

    void GridShown() override;
    // Announces the cells whose name, details or selection differ from what
    // was announced last.
    void CellsChanged() override;
    // Announced while the grid has the focus.
    void CurrentCellMoved() override;
    // Listeners read every cell again.
    void SizeChanged() override;

private:
    // Every cell's description, row by row as the table's children are counted.
    std::vector<TGridCellDescription> Descriptions() const;

    TDrawGrid& m_grid;
    // The descriptions last announced; empty until the grid is shown after a
    // change of size, when they are taken afresh.
    std::vector<TGridCellDescription> m_announced;
};
