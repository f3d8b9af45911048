// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one lives, the pointer shows the desktop's busy shape ("wait") over
// every window of the program; the shape it replaced comes back when it ends,
// an exception's unwinding included, so an error box raised by the work shows
// the arrow. Several may nest.
//
// The shape reaches the window system as the object is made, before the work
// it stands for begins: a Wayland connection sends what it has queued only
// when the event loop runs, so the loop runs once here, without user input
// (an X11 connection would send it at once anyway). Posted events and timers
// due meanwhile are delivered then too.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(BusyCursor const&) = delete;
    BusyCursor& operator=(BusyCursor const&) = delete;
};
