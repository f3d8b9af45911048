// SPDX-License-Identifier: GPL-3.0-or-later
// Repainting the game window's board. Every change of selection and every swap
// repaints the whole board, cell by cell, so a full repaint of the largest
// boards is what the player waits for after each choice.

#include "bench/BenchWindows.h"
#include "platform/graphics/TBitmap.h"
#include "platform/widgets/TApplication.h"
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

struct BoardShape {
    int32_t TileSize;
    int32_t PictureWidth;
    int32_t PictureHeight;
};

// 32 x 32 tiles of 16 pixels, the most cells a board has; and the largest
// board of 128-pixel tiles a 1920 x 1080 screen allows, 15 x 8.
constexpr BoardShape MostCells { 16, 512, 512 };
constexpr BoardShape LargestTiles { 128, 1920, 1080 };

// Opens the game window on a fresh board of the given shape whose every tile
// is out of place, and waits until the display shows it.
TGameForm& GameWindowWith(BoardShape shape)
{
    OpenWindows();
    GameForm->close();
    QImage picture(shape.PictureWidth, shape.PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* const line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x * 5 + y, y * 3 - x, (x ^ y) & 0xFF);
    }
    StartForm->SelectedImage->Picture().Assign(TBitmap(picture));
    BoardSizing& sizing = StartForm->Sizing;
    sizing.SetPicture(shape.PictureWidth, shape.PictureHeight);
    sizing.TileSize = shape.TileSize;
    sizing.UpdateBoardSize(1920, 1080);
    int32_t const cols = sizing.BoardCols;
    int32_t const rows = sizing.BoardRows;

    GameForm->show();

    // Each cell holds the tile of the next cell, so every cell is misplaced
    // and swapping two cells back and forth never sends a tile home.
    Board& board = GameForm->GameBoard;
    for (int32_t c = 0; c < cols; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            int32_t const next = (c * rows + r + 1) % (cols * rows);
            board.CellTile[c][r] = board.HomeTile[next / rows][next % rows];
        }
    }
    board.CountMisplaced(cols, rows);
    while (!GameForm->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *GameForm;
}

void Click(TDrawGrid& grid, int32_t col, int32_t row)
{
    QPointF const at(col * grid.DefaultColWidth() + 1, row * grid.DefaultRowHeight() + 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QApplication::sendEvent(&grid, &release);
}

void BoardRepaint(benchmark::State& state, BoardShape shape)
{
    TDrawGrid& grid = *GameWindowWith(shape).MorvaneGrid;
    for (auto _ : state)
        grid.repaint();
    state.counters["cells"] = grid.ColCount() * grid.RowCount();
}

// Choosing one cell, then another: the swap rewrites the caption, and the
// whole board is repainted.
void SwapAndRepaint(benchmark::State& state, BoardShape shape)
{
    TDrawGrid& grid = *GameWindowWith(shape).MorvaneGrid;
    for (auto _ : state) {
        Click(grid, 0, 0);
        Click(grid, 1, 1);
        grid.repaint();
    }
    state.counters["cells"] = grid.ColCount() * grid.RowCount();
}

}

BENCHMARK_CAPTURE(BoardRepaint, 32x32of16, MostCells)->Name("gameWindow/repaint/32x32of16")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BoardRepaint, 15x8of128, LargestTiles)->Name("gameWindow/repaint/15x8of128")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SwapAndRepaint, 32x32of16, MostCells)->Name("gameWindow/swapThenRepaint/32x32of16")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SwapAndRepaint, 15x8of128, LargestTiles)->Name("gameWindow/swapThenRepaint/15x8of128")->Unit(benchmark::kMicrosecond);
