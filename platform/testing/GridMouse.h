// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TDrawGrid.h"
#include "platform/widgets/TGridCoord.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>

#include <cstdint>
#include <ostream>

inline void PrintTo(TGridCoord const& cell, std::ostream* out)
{
    *out << "(" << cell.X << ", " << cell.Y << ")";
}

// The mouse on a draw grid as the window system delivers it: each event sent
// straight to the grid at a point of its client area, so no real pointer or
// timing is involved.
inline void SendMouse(TDrawGrid& grid, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, grid.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
}

inline void PressAt(TDrawGrid& grid, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(grid, QEvent::MouseButtonPress, at, button, button);
}

inline void ReleaseAt(TDrawGrid& grid, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(grid, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void ClickAt(TDrawGrid& grid, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    PressAt(grid, at, button);
    ReleaseAt(grid, at, button);
}

// A move with the left button held down.
inline void DragTo(TDrawGrid& grid, QPoint at)
{
    SendMouse(grid, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

// The middle of cell (col, row), by the grid's own cell sizes.
inline QPoint CellCentre(TDrawGrid const& grid, int32_t col, int32_t row)
{
    return { col * grid.DefaultColWidth() + grid.DefaultColWidth() / 2,
        row * grid.DefaultRowHeight() + grid.DefaultRowHeight() / 2 };
}
