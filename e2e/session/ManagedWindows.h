// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/XConnection.h"

#include <QRect>

#include <string>
#include <vector>

#include <sys/types.h>

struct ManagedWindow {
    WindowId Id = 0;
    std::string Title;
    // The client area on the screen.
    QRect Client;
    // The client area with the frame the window manager drew around it.
    QRect Frame;
    // The window it belongs to (WM_TRANSIENT_FOR), or 0.
    WindowId TransientFor = 0;
};

// The windows of an X display as its window manager manages them: which it
// manages, whose they are and where they lie with their frames.
class ManagedWindows {
public:
    // Throws EndToEndFailure when `display` cannot be reached.
    explicit ManagedWindows(std::string const& display);

    // A window manager has announced itself on the screen.
    bool WindowManagerRunning();
    QRect Screen();
    // The managed windows of process `pid`, in the order they were mapped.
    std::vector<ManagedWindow> Of(pid_t pid);

private:
    XConnection m_x;
};
