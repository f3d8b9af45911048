// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/TCanvas.h"
#include "platform/widgets/TDrawGridListener.h"
#include "platform/widgets/TGridCellDescription.h"
#include "platform/widgets/TGridCoord.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// What the grid tells the owner about a cell it asks to be painted.
struct TGridDrawState {
    bool Selected = false; // the cell is the grid's current cell
    bool Focused = false;  // ... and the grid holds the keyboard focus
    // ... and the player moves on the grid by the keyboard, so the owner
    // marks where the keyboard is: from a moving key (an arrow, Home, End,
    // Page Up or Page Down, even one at the edge that moves nothing) until a
    // press of the left mouse button on the grid, or until the grid is hidden.
    // The wheel leaves it as it is.
    bool KeyboardPlace = false;
};

// A grid of equal cells that paints nothing itself: every cell is drawn by the
// owner through OnDrawCell, and the cell the player moves to is reported through
// OnSelectCell. There are no fixed cells, no grid lines, no border and no scroll
// bars, so cell (c, r) covers x from c * DefaultColWidth to
// (c + 1) * DefaultColWidth - 1 and likewise in y.
//
// Both events run through Application->Invoke, so an error in one is shown in
// the error box and the grid carries on.
//
// The current cell starts at (0, 0) and only changes when a report is allowed,
// so it is always the last cell reported. Moves that would not change it report
// nothing; the one exception is a left press, which always reports the cell
// under it, so pressing the current cell again is a choice of its own.
//
// Assistive technology sees the grid as a table of cells that the owner
// describes through OnDescribeCell, the current cell being the focused one.
// The grid tells its listener, if it has one, when it is shown, repainted,
// resized or moved to another cell. Showing or moving the keyboard's place
// (TGridDrawState::KeyboardPlace) only repaints.
class TDrawGrid : public QWidget {
public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    // At least one column and one row always remain. Shrinking pulls the
    // current cell inside without reporting the move.
    int32_t ColCount() const { return m_colCount; }
    void SetColCount(int32_t count);
    int32_t RowCount() const { return m_rowCount; }
    void SetRowCount(int32_t count);

    int32_t DefaultColWidth() const { return m_colWidth; }
    void SetDefaultColWidth(int32_t width);
    int32_t DefaultRowHeight() const { return m_rowHeight; }
    void SetDefaultRowHeight(int32_t height);

    // The grid's own size in pixels, independent of the cells'.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);

    int32_t Col() const { return m_current.X; }
    int32_t Row() const { return m_current.Y; }

    // The rectangle of cell (col, row) in the grid's client coordinates.
    TRect CellRect(int32_t col, int32_t row) const;

    // Marks the whole grid for repainting: every cell is drawn again.
    void Invalidate();

    // The surface OnDrawCell draws on; its pen and brush keep their settings
    // from one cell and one repaint to the next. Only meaningful inside OnDrawCell.
    TCanvas& Canvas();

    std::function<void(TDrawGrid& sender, int32_t col, int32_t row, TRect rect, TGridDrawState state)> OnDrawCell;
    // canSelect arrives true; leaving it false keeps the current cell where it is.
    std::function<void(TDrawGrid& sender, int32_t col, int32_t row, bool& canSelect)> OnSelectCell;
    // Without it a cell has no name and is never selected.
    std::function<TGridCellDescription(TDrawGrid& sender, int32_t col, int32_t row)> OnDescribeCell;

    // The owner's description of cell (col, row), asked through OnDescribeCell.
    TGridCellDescription DescribeCell(int32_t col, int32_t row);

    // The one listener to what changes on the grid, owned by the grid from
    // now on; nullptr until one is set.
    TDrawGridListener* Listener() const { return m_listener.get(); }
    void SetListener(std::unique_ptr<TDrawGridListener> listener);

    // The pause between the steps taken while the pointer is dragged beyond the board.
    static constexpr int DragStepMilliseconds = 60;
    // The wheel reports one row per notch of this many units.
    static constexpr int WheelNotch = 120;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PrepareBuffer();
    // A grid wider or taller than its cells shows its background beyond them.
    void ClearBeyondCells();
    std::optional<TGridCoord> CellAt(QPoint point) const;
    std::optional<TGridCoord> KeyTarget(int key, bool control) const;
    // Asks OnSelectCell about `cell` and moves there when allowed.
    void Report(TGridCoord cell);
    // Reports `cell` unless it is the current cell or lies off the grid.
    void MoveTo(TGridCoord cell);
    void StepTowardPointer();
    void StopDragging();
    void ShowKeyboardPlace(bool shown);

    int32_t m_colCount = 5;
    int32_t m_rowCount = 5;
    int32_t m_colWidth = 64;
    int32_t m_rowHeight = 24;
    TGridCoord m_current;

    bool m_dragging = false;
    bool m_reporting = false;
    QPoint m_pointer;
    // A child of the grid named "dragStep", so that a test can wait for its steps.
    QTimer m_dragTimer { this };
    int m_wheelRemainder = 0;
    bool m_keyboardPlace = false;

    // Cells are drawn into this buffer and the buffer is copied to the screen,
    // because the canvas needs direct access to the pixels.
    QImage m_buffer;
    std::optional<TCanvas> m_canvas;
    bool m_painting = false;

    std::unique_ptr<TDrawGridListener> m_listener;
};
