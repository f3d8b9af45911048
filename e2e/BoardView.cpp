// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/BoardView.h"

#include "e2e/CellText.h"

#include <algorithm>

namespace {

// Turns a screenshot of the board into one CellView per cell and answers questions about the
// result. The constructor does all the pixel reading through ReadCell; the other methods only
// search the stored cells, so a view never changes after it is made. Searches run column by column
// and return the first match. Colours are compared with a tolerance, this constant, because a
// tile's colour has been through a JPEG.
constexpr int Close = 20;
constexpr QRgb Yellow = 0xFFFFFF00;

// Each channel is mirrored: a tile of (200, 40, 10) gives an outline of (55, 215, 245).
QRgb Inverse(QRgb colour)
{
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

// The average colour of a small square around `centre`, which evens out
// what little noise the JPEG left.
QRgb AverageAround(QImage const& image, int centreX, int centreY)
{
    // The square is 5 x 5, so each sum is at most 25 * 255 = 6375. The centre must lie at least 2
    // pixels inside the image.
    int red = 0;
    int green = 0;
    int blue = 0;
    int count = 0;
    for (int y = centreY - 2; y <= centreY + 2; ++y) {
        for (int x = centreX - 2; x <= centreX + 2; ++x) {
            QRgb const pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    return qRgb(red / count, green / count, blue / count);
}

}

BoardView::BoardView(QImage const& grid, MosaicPicture const& picture, int cols, int rows)
    : m_cols(cols)
    , m_rows(rows)
    , m_tileSize(picture.TileSize())
{
    // Rows run in the inner loop because At finds a cell at Col * m_rows + Row.
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row)
            m_cells.push_back(ReadCell(grid, picture, { col, row }));
    }
}

CellView BoardView::ReadCell(QImage const& grid, MosaicPicture const& picture, Cell cell) const
{
    int const x0 = cell.Col * m_tileSize;
    int const y0 = cell.Row * m_tileSize;
    CellView view;
    QRgb const tile = AverageAround(grid, x0 + m_tileSize / 2, y0 + m_tileSize / 2);
    // The tile must be known first, since the outline is looked for in the inverse of its colour.
    // Without a tile the view keeps its defaults, neither outlined nor framed.
    view.Home = picture.HomeOf(tile);
    if (!view.Home)
        return view;
    // One matching pixel is enough, because a dash-dot line leaves gaps. With 32-pixel tiles this
    // looks at offsets 4 to 27.
    for (int x = x0 + 4; x < x0 + m_tileSize - 4; ++x)
        view.Outlined = view.Outlined || ColourDistance(grid.pixel(x, y0 + 4), Inverse(tile)) <= Close;
    view.Framed = true;
    // The frame is solid, so every sample on all four edges must be yellow and a single miss
    // clears the flag. The corners are left out: 32-pixel tiles are sampled at offsets 8 to 23.
    for (int step = 8; step < m_tileSize - 8; ++step) {
        view.Framed = view.Framed && ColourDistance(grid.pixel(x0, y0 + step), Yellow) <= Close
            && ColourDistance(grid.pixel(x0 + m_tileSize - 1, y0 + step), Yellow) <= Close
            && ColourDistance(grid.pixel(x0 + step, y0), Yellow) <= Close
            && ColourDistance(grid.pixel(x0 + step, y0 + m_tileSize - 1), Yellow) <= Close;
    }
    return view;
}

int BoardView::Misplaced() const
{
    // Home is optional, and an empty one differs from every cell, so a cell without a recognised
    // tile counts as misplaced.
    int count = 0;
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row)
            count += At({ col, row }).Home != Cell { col, row } ? 1 : 0;
    }
    return count;
}

std::optional<Cell> BoardView::FirstMisplaced() const
{
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            if (At({ col, row }).Home != Cell { col, row })
                return Cell { col, row };
        }
    }
    return std::nullopt;
}

std::optional<Cell> BoardView::FramedCell() const
{
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            if (At({ col, row }).Framed)
                return Cell { col, row };
        }
    }
    return std::nullopt;
}

std::optional<Cell> BoardView::Holder(Cell home) const
{
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            if (At({ col, row }).Home == home)
                return Cell { col, row };
        }
    }
    return std::nullopt;
}

std::string BoardView::Inconsistency() const
{
    int frames = 0;
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            Cell const cell { col, row };
            CellView const& view = At(cell);
            if (!view.Home)
                return "cell " + CellText(cell) + " shows no tile of the picture";
            // There are as many cells as homes. If every cell shows a tile and every home has a
            // holder, no tile can appear twice, so duplicates need no check of their own.
            if (!Holder(cell))
                return "the tile of cell " + CellText(cell) + " is nowhere";
            bool const misplaced = view.Home != cell;
            if (view.Outlined != misplaced)
                return "cell " + CellText(cell) + (misplaced ? " is misplaced but has no outline" : " is in place but has an outline");
            if (view.Framed && !misplaced)
                return "cell " + CellText(cell) + " is in place but framed";
            frames += view.Framed ? 1 : 0;
        }
    }
    // Frames can only be counted once all cells are seen, so this comes after the checks that name
    // a single cell.
    return frames > 1 ? "more than one cell is framed" : "";
}
