// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Told by a draw grid what changes on it, for whoever shows the grid another
// way (a screen reader's announcer). The grid calls these after the change.
class TDrawGridListener {
public:
    virtual ~TDrawGridListener() = default;

    // The grid is being shown; its owner has set up what it shows by now.
    virtual void GridShown() = 0;
    // The grid is to be repainted: what its owner says of the cells may differ.
    virtual void CellsChanged() = 0;
    // The current cell moved.
    virtual void CurrentCellMoved() = 0;
    // The columns or rows changed.
    virtual void SizeChanged() = 0;
};
