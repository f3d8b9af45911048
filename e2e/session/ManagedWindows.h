// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

// An X window id (Xlib's Window), kept free of the Xlib headers, whose macros
// clash with Qt's names.
using XWindowId = unsigned long;

struct ManagedWindow {
    XWindowId Id = 0;
    std::string Title;
    // The client area on the screen.
    QRect Client;
    // The client area with the frame the window manager drew around it.
    QRect Frame;
    // The window it belongs to (WM_TRANSIENT_FOR), or 0.
    XWindowId TransientFor = 0;
};

// The windows of an X display as its window manager manages them: which it
// manages, whose they are, where they lie with their frames, and which one is
// active.
class ManagedWindows {
public:
    explicit ManagedWindows(std::string const& display);
    ~ManagedWindows();
    ManagedWindows(ManagedWindows const&) = delete;
    ManagedWindows& operator=(ManagedWindows const&) = delete;

    // A window manager has announced itself on the screen.
    bool WindowManagerRunning();
    QRect Screen();
    // The managed windows of process `pid`, in the order they were mapped.
    std::vector<ManagedWindow> Of(pid_t pid);
    // The window the window manager made active, or 0.
    XWindowId Active();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
