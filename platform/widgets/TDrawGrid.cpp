// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TDrawGrid.h"

#include "platform/graphics/HugePages.h"
#include "platform/widgets/TApplication.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include <algorithm>
#include <cassert>
#include <cmath>

TDrawGrid::TDrawGrid(QWidget* parent)
    : QWidget(parent)
{
    // Tab focus only: a left press takes the focus itself, other buttons do not.
    setFocusPolicy(Qt::TabFocus);
    // The grid paints every pixel itself from its buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Steps beyond the edge come at an even pace, never early.
    m_dragTimer.setObjectName("dragStep");
    m_dragTimer.setTimerType(Qt::PreciseTimer);
    m_dragTimer.setInterval(DragStepMilliseconds);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { StepTowardPointer(); });
}

void TDrawGrid::SetListener(std::unique_ptr<TDrawGridListener> listener)
{
    m_listener = std::move(listener);
}

void TDrawGrid::SetColCount(int32_t count)
{
    m_colCount = std::max(count, 1);
    m_current.X = std::min(m_current.X, m_colCount - 1);
    if (m_listener)
        m_listener->SizeChanged();
    update();
}

void TDrawGrid::SetRowCount(int32_t count)
{
    m_rowCount = std::max(count, 1);
    m_current.Y = std::min(m_current.Y, m_rowCount - 1);
    if (m_listener)
        m_listener->SizeChanged();
    update();
}

void TDrawGrid::SetDefaultColWidth(int32_t width)
{
    m_colWidth = std::max(width, 1);
    update();
}

void TDrawGrid::SetDefaultRowHeight(int32_t height)
{
    m_rowHeight = std::max(height, 1);
    update();
}

void TDrawGrid::SetWidth(int32_t width)
{
    resize(std::max(width, 0), height());
}

void TDrawGrid::SetHeight(int32_t height)
{
    resize(width(), std::max(height, 0));
}

TRect TDrawGrid::CellRect(int32_t col, int32_t row) const
{
    return Bounds(col * m_colWidth, row * m_rowHeight, m_colWidth, m_rowHeight);
}

void TDrawGrid::Invalidate()
{
    update();
    if (m_listener)
        m_listener->CellsChanged();
}

TCanvas& TDrawGrid::Canvas()
{
    assert(m_painting && m_canvas);
    return *m_canvas;
}

void TDrawGrid::PrepareBuffer()
{
    // The canvas draws in whole device pixels per logical pixel; a fractional
    // ratio is rounded and the copy to the screen scales the rest.
    qreal const ratio = std::max<qreal>(1, std::round(devicePixelRatioF()));
    QSize const deviceSize = size() * ratio;
    if (m_canvas && m_buffer.size() == deviceSize && m_buffer.devicePixelRatio() == ratio)
        return;
    // A board as large as the screen is megabytes of fresh memory, written
    // whole by its first paint.
    m_buffer = TakeHugePageImage(deviceSize.width(), deviceSize.height(), QImage::Format_RGB32);
    m_buffer.setDevicePixelRatio(ratio);
    m_buffer.fill(palette().color(QPalette::Window));
    TPen const pen = m_canvas ? m_canvas->Pen : TPen {};
    TBrush const brush = m_canvas ? m_canvas->Brush : TBrush {};
    m_canvas.emplace(m_buffer);
    m_canvas->Pen = pen;
    m_canvas->Brush = brush;
}

void TDrawGrid::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    PrepareBuffer();
    if (OnDrawCell) {
        int32_t const visibleCols = std::min(m_colCount, (width() + m_colWidth - 1) / m_colWidth);
        int32_t const visibleRows = std::min(m_rowCount, (height() + m_rowHeight - 1) / m_rowHeight);
        bool const focused = hasFocus();
        m_painting = true;
        for (int32_t col = 0; col < visibleCols; ++col) {
            for (int32_t row = 0; row < visibleRows; ++row) {
                bool const current = TGridCoord { col, row } == m_current;
                bool const focusedHere = current && focused;
                Application->Fire(OnDrawCell, *this, col, row, CellRect(col, row),
                    TGridDrawState { current, focusedHere, focusedHere && m_keyboardPlace });
            }
        }
        m_painting = false;
    }
    ClearBeyondCells();
    QRect const area = event->rect();
    qreal const ratio = m_buffer.devicePixelRatio();
    QPainter painter(this);
    painter.drawImage(area, m_buffer, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

void TDrawGrid::ClearBeyondCells()
{
    QRegion const beyond = QRegion(rect()) - QRegion(0, 0, m_colCount * m_colWidth, m_rowCount * m_rowHeight);
    if (beyond.isEmpty())
        return;
    QPainter painter(&m_buffer);
    for (QRect const& area : beyond)
        painter.fillRect(area, palette().color(QPalette::Window));
}

std::optional<TGridCoord> TDrawGrid::CellAt(QPoint point) const
{
    if (point.x() < 0 || point.y() < 0)
        return std::nullopt;
    int32_t const col = point.x() / m_colWidth;
    int32_t const row = point.y() / m_rowHeight;
    if (col >= m_colCount || row >= m_rowCount)
        return std::nullopt;
    return TGridCoord { col, row };
}

void TDrawGrid::Report(TGridCoord cell)
{
    bool canSelect = true;
    m_reporting = true;
    Application->Fire(OnSelectCell, *this, cell.X, cell.Y, canSelect);
    m_reporting = false;
    if (canSelect) {
        // The owner repaints what a choice changes; the keyboard's place
        // leaves the old cell and reaches the new one whatever it chose.
        if (m_keyboardPlace)
            update();
        m_current = cell;
        if (m_listener)
            m_listener->CurrentCellMoved();
    }
}

void TDrawGrid::ShowKeyboardPlace(bool shown)
{
    if (m_keyboardPlace == shown)
        return;
    m_keyboardPlace = shown;
    update();
}

void TDrawGrid::MoveTo(TGridCoord cell)
{
    if (cell.X < 0 || cell.Y < 0 || cell.X >= m_colCount || cell.Y >= m_rowCount)
        return;
    if (cell == m_current)
        return;
    Report(cell);
}

void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    ShowKeyboardPlace(false);
    std::optional<TGridCoord> const cell = CellAt(event->position().toPoint());
    if (!cell)
        return;
    m_dragging = true;
    m_pointer = event->position().toPoint();
    Report(*cell);
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click chooses nothing, so a quick second
    // click cannot undo the first.
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere, for instance to a message box.
        StopDragging();
        return;
    }
    m_pointer = event->position().toPoint();
    if (std::optional<TGridCoord> const cell = CellAt(m_pointer)) {
        m_dragTimer.stop();
        MoveTo(*cell);
    } else if (!m_dragTimer.isActive()) {
        m_dragTimer.start();
    }
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        StopDragging();
}

void TDrawGrid::StepTowardPointer()
{
    // A choice can open a modal box whose event loop keeps this timer running;
    // no step may start while the previous one is still being handled.
    if (m_reporting)
        return;
    int32_t const right = m_colCount * m_colWidth;
    int32_t const bottom = m_rowCount * m_rowHeight;
    int32_t const stepX = m_pointer.x() < 0 ? -1 : m_pointer.x() >= right ? 1 : 0;
    int32_t const stepY = m_pointer.y() < 0 ? -1 : m_pointer.y() >= bottom ? 1 : 0;
    if (stepX == 0 && stepY == 0) {
        m_dragTimer.stop();
        return;
    }
    // Each direction moves only while it has room, so along an edge the step
    // still follows the other direction.
    MoveTo({ std::clamp(m_current.X + stepX, 0, m_colCount - 1), std::clamp(m_current.Y + stepY, 0, m_rowCount - 1) });
}

void TDrawGrid::StopDragging()
{
    m_dragging = false;
    m_dragTimer.stop();
}

void TDrawGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_listener)
        m_listener->GridShown();
}

void TDrawGrid::hideEvent(QHideEvent* event)
{
    StopDragging();
    m_keyboardPlace = false;
    QWidget::hideEvent(event);
}

std::optional<TGridCoord> TDrawGrid::KeyTarget(int key, bool control) const
{
    int32_t const lastCol = m_colCount - 1;
    int32_t const lastRow = m_rowCount - 1;
    auto const [col, row] = m_current;
    switch (key) {
    case Qt::Key_Left:
        return control ? TGridCoord { 0, row } : TGridCoord { col - 1, row };
    case Qt::Key_Right:
        return control ? TGridCoord { lastCol, row } : TGridCoord { col + 1, row };
    case Qt::Key_Up:
        return control ? std::nullopt : std::optional(TGridCoord { col, row - 1 });
    case Qt::Key_Down:
        return control ? std::nullopt : std::optional(TGridCoord { col, row + 1 });
    case Qt::Key_Home:
        return control ? TGridCoord { 0, 0 } : TGridCoord { 0, row };
    case Qt::Key_End:
        return control ? TGridCoord { lastCol, lastRow } : TGridCoord { lastCol, row };
    case Qt::Key_PageUp:
        return TGridCoord { col, 0 };
    case Qt::Key_PageDown:
        return TGridCoord { col, lastRow };
    default:
        return std::nullopt;
    }
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    bool const control = event->modifiers().testFlag(Qt::ControlModifier);
    std::optional<TGridCoord> const target = KeyTarget(event->key(), control);
    if (!target) {
        // Tab and everything else go on to the window.
        QWidget::keyPressEvent(event);
        return;
    }
    ShowKeyboardPlace(true);
    MoveTo(*target);
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // Rolling toward the user gives negative deltas and moves down a row.
    m_wheelRemainder += event->angleDelta().y();
    while (m_wheelRemainder >= WheelNotch) {
        m_wheelRemainder -= WheelNotch;
        MoveTo({ m_current.X, m_current.Y - 1 });
    }
    while (m_wheelRemainder <= -WheelNotch) {
        m_wheelRemainder += WheelNotch;
        MoveTo({ m_current.X, m_current.Y + 1 });
    }
}

TGridCellDescription TDrawGrid::DescribeCell(int32_t col, int32_t row)
{
    TGridCellDescription description;
    if (OnDescribeCell)
        Application->Invoke([&] { description = OnDescribeCell(*this, col, row); });
    return description;
}
