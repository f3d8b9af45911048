// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QGuiApplication>

// Whether the program now asks the window system for the busy pointer over
// all its windows (rather than each window's own shape).
inline bool BusyCursorShown()
{
    QCursor const* const cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
