// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Answers the next modal window that opens while this object lives, as a user
// meets it: open, active, and with the keyboard focus where the window puts
// it. A modal window returns only when closed, so make this before whatever
// opens the window; the answer then runs from the window's own event loop.
//
// The window's activation comes from the window system after the window shows,
// at a time of its own; an answer run before it would meet a window whose
// focus has yet to move (and a file dialog that ignores a name set while its
// name field has the focus). Waiting for the activation itself makes every
// answer meet the same window.
//
// Nothing outlives this object: no filter, timer or queued answer. The test
// fails, instead of hanging, on a window the answer leaves open, on one that
// never becomes active, and on none opening at all while this lives.
class ModalWindowAnswer : public QObject {
public:
    explicit ModalWindowAnswer(std::function<void(QWidget& window)> answer)
        : m_answer(std::move(answer))
    {
        m_neverActive.setSingleShot(true);
        m_neverActive.setInterval(ActivationPatienceMilliseconds);
        connect(&m_neverActive, &QTimer::timeout, this, [this] {
            ADD_FAILURE() << "the modal window opened but was never made active";
            Close(m_window);
        });
        qApp->installEventFilter(this);
    }

    ModalWindowAnswer(ModalWindowAnswer const&) = delete;
    ModalWindowAnswer& operator=(ModalWindowAnswer const&) = delete;

    ~ModalWindowAnswer() override
    {
        qApp->removeEventFilter(this);
        if (!m_opened)
            ADD_FAILURE() << "no modal window opened";
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (event->type() == QEvent::Show && widget->isModal() && !m_opened) {
            m_opened = true;
            m_window = widget;
            m_neverActive.start();
        } else if (event->type() == QEvent::WindowActivate && widget == m_window && m_neverActive.isActive()) {
            m_neverActive.stop();
            qApp->removeEventFilter(this);
            // The focus moves into the window only after the activation event.
            QMetaObject::invokeMethod(this, [this] { Answer(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Only a hang takes this long: activation follows the show at once.
    static constexpr int ActivationPatienceMilliseconds = 30'000;

    void Answer()
    {
        if (!m_window)
            return;
        m_answer(*m_window);
        if (m_window && m_window->isVisible()) {
            ADD_FAILURE() << "the modal window was still open after its answer";
            Close(m_window);
        }
    }

    static void Close(QWidget* window)
    {
        if (!window)
            return;
        if (auto* const dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    std::function<void(QWidget&)> m_answer;
    bool m_opened = false;
    QPointer<QWidget> m_window;
    QTimer m_neverActive;
};
