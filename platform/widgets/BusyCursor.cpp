// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/BusyCursor.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // A click or a key that waits in the queue is kept for after the work, so
    // that it meets the program as the work leaves it.
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
