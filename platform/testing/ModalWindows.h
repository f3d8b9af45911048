// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `action` on the next modal window as soon as it is open. A modal window
// returns only when closed, so the action has to be queued before it opens; it
// then runs from the window's own event loop. A window still open a few
// seconds after the action, or one that never opens, is given up on so the
// test fails on its expectations instead of hanging.
inline void OnNextModalWindow(std::function<void(QWidget& window)> action)
{
    constexpr int PatienceMilliseconds = 5000;
    auto* const timer = new QTimer;
    auto const started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, action = std::move(action)] {
        QWidget* const window = QApplication::activeModalWidget();
        bool const open = window && window->isVisible();
        if (!open && started->elapsed() < PatienceMilliseconds)
            return;
        timer->stop();
        timer->deleteLater();
        if (!open)
            return;
        QTimer::singleShot(PatienceMilliseconds, window, [window = QPointer(window)] {
            if (window && window->isVisible())
                window->close();
        });
        action(*window);
    });
    timer->start(10);
}
