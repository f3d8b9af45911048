// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <cstdint>
#include <string>

// A window of the program as the window system shows it.
struct TopWindow {
    // The window system's name for it: an X window, or a compositor's
    // container.
    std::uint64_t Id = 0;
    // The client area on the screen, in logical pixels; without a window
    // manager there is no frame, and this is the whole window.
    QRect Geometry;
    // A pop-up (a drop-down list, a menu) rather than a window of its own.
    bool Popup = false;
    std::string Title;
    // What the desktop knows the program by: the X11 class (WM_CLASS), or
    // the Wayland app_id.
    std::string Class;
    // Kept above another window of the program as its dialog: transient for
    // it on X11, floating above the tiled windows in a tiling compositor.
    bool Dialog = false;
};
