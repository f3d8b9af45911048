// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"
#include "e2e/MosaicPicture.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

// What one cell of the board shows.
struct CellView {
    // The home of the tile it shows; nothing when it shows no tile of the picture.
    std::optional<Cell> Home;
    // It carries the dash-dot outline of a misplaced cell.
    bool Outlined = false;
    // It carries the yellow frame of the selected cell.
    bool Framed = false;
};

// The board as a screenshot of the game window shows it, read cell by cell:
// the tile from the colour at the cell's centre, the outline from the pixels
// 4 pixels in from the cell's top edge, the frame from its outermost pixels.
class BoardView {
public:
    BoardView(QImage const& grid, MosaicPicture const& picture, int cols, int rows);

    CellView const& At(Cell cell) const { return m_cells[static_cast<std::size_t>(cell.Col * m_rows + cell.Row)]; }
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }

    int Misplaced() const;
    // The first misplaced cell, column by column.
    std::optional<Cell> FirstMisplaced() const;
    std::optional<Cell> FramedCell() const;
    // Where the tile whose home is `home` lies.
    std::optional<Cell> Holder(Cell home) const;

    // What makes this no possible board, or empty: every tile shown exactly
    // once, outlines on exactly the misplaced cells, at most one frame, and
    // that one on a misplaced cell.
    std::string Inconsistency() const;

private:
    CellView ReadCell(QImage const& grid, MosaicPicture const& picture, Cell cell) const;

    int m_cols;
    int m_rows;
    int m_tileSize;
    std::vector<CellView> m_cells;
};
