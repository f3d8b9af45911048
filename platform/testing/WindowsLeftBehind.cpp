// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/WindowsLeftBehind.h"

#include <QApplication>
#include <QWidget>

namespace {

// The class name comes from the meta-object, so a class without Q_OBJECT is reported under its
// nearest base that has one.
std::string Describe(QWidget const* widget)
{
    std::string const type = widget->metaObject()->className();
    std::string const title = widget->windowTitle().toStdString();
    return title.empty() ? type : type + " \"" + title + '"';
}

}

void WindowsLeftBehind::OnTestEnd(testing::TestInfo const&)
{
    // Deferred deletions normally wait for an event loop, which may not run again before the next
    // test; a null receiver delivers them for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> left;
    if (QWidget const* const modal = QApplication::activeModalWidget())
        left.push_back("the modal window " + Describe(modal));
    if (QWidget const* const popup = QApplication::activePopupWidget())
        left.push_back("the pop-up " + Describe(popup));
    // A modal window that is still visible is listed here as well, so one window can give two
    // failures.
    for (QWidget const* const window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            left.push_back("the window " + Describe(window) + " shown");
    }
    if (QWidget const* const focus = QApplication::focusWidget())
        left.push_back("the focus on " + Describe(focus));
    for (std::string const& what : left)
        ADD_FAILURE() << "the test left " << what;
    // The next test must not meet them, whether or not this one failed.
    while (QWidget* const popup = QApplication::activePopupWidget()) {
        // A pop-up that refuses to close would stay the active one and keep this loop going for
        // ever.
        if (!popup->close())
            break;
    }
    // Hiding, unlike closing, cannot be refused by the window.
    for (QWidget* const window : QApplication::topLevelWidgets())
        window->hide();
}
