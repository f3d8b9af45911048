// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

// Activation on a Wayland compositor, through its xdg-activation protocol.
// A compositor raises a window and gives it the keyboard only for a token it
// grants; it grants one to the surface that has the keyboard, for the input
// event the user made last, and refuses one asked for in any other name.
//
// Asks for a token in the name of `focused`, the program's window that has
// just been given the keyboard, and activates `window` with it, where the
// program is a Wayland client, the compositor offers activation and both
// windows have their surfaces; a token the compositor does not grant leaves
// `window` as it is.
void ActivateOnWayland(QWindow& window, QWindow& focused);
