#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `action` on the next modal window as soon as it is open. A modal window
// returns only when closed, so the action has to be queued before it opens; it
// then runs from the window's own event loop. Gives up after a few seconds so a
// window that never opens fails the test instead of hanging it.
inline void OnNextModalWindow(std::function<void(QWidget& window)> action)
{
    auto* const timer = new QTimer;
    auto const started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, action = std::move(action)] {
        QWidget* const window = QApplication::activeModalWidget();
        if (window && window->isVisible()) {
            timer->deleteLater();
            timer->stop();
            action(*window);
        } else if (started->elapsed() > 5000) {
            timer->deleteLater();
            timer->stop();
        }
    });
    timer->start(10);
}
