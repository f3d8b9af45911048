// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// Drags `urls` over the point `at` of the shown top-level `window` as a file
// manager offers them (to copy, move or link), with Shift held, which asks for
// a move, through the window as the window system delivers a drag; and, when
// the window takes the drag, drops them there. Returns whether the window took
// the drop.
inline bool DragAndDrop(QWidget& window, QPoint at, QList<QUrl> const& urls)
{
    QMimeData data;
    data.setUrls(urls);
    Qt::DropActions const offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window.windowHandle(), &leave);
        return false;
    }
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a drop taken as a move deletes the file it came from";
    return drop.isAccepted();
}
