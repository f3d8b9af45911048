// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/TopWindow.h"
#include "e2e/x11/XConnection.h"

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

#include <sys/types.h>

// What the test sees of an X display: the windows a program shows, their
// titles and places, and the pixels on the screen. It also sends what a
// window manager would, for there is none.
class XSession {
public:
    // Throws EndToEndFailure when `display` cannot be reached.
    explicit XSession(std::string const& display);

    // The shown top-level windows of process `pid`, from the bottom of the
    // stack to the top.
    std::vector<TopWindow> WindowsOf(pid_t pid);

    // The whole screen, at 0, 0.
    QRect Screen() const { return m_x.Screen(); }
    // The pixels of `area` of the screen as they are shown now.
    QImage Grab(QRect area);
    QImage GrabScreen();

    // Sends what a window manager sends when the close button is pressed.
    void RequestClose(WindowId window);

    // Gives `window` the keyboard focus, as a window manager does when the
    // user brings a window to the front.
    void Focus(WindowId window);
    bool HasFocus(WindowId window);

private:
    XConnection m_x;
};
