// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/x11/XConnection.h"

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
    // Its states (_NET_WM_STATE_HIDDEN, ...) and the actions the window
    // manager allows on it (_NET_WM_ACTION_MINIMIZE, ...), by name.
    std::vector<std::string> States;
    std::vector<std::string> AllowedActions;
    // The functions and decorations the program asks its frame for (Motif
    // hints: minimise 0x08, maximise 0x10 in both), or 0 when it asks none.
    unsigned long FrameFunctions = 0;
    unsigned long FrameDecorations = 0;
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
