// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>

// The interfaces through which a client of a wlroots compositor (sway) plugs
// in a pointer and a keyboard of its own and works them: the compositor's
// virtual-pointer and virtual-keyboard protocols. Debian's Wayland packages
// carry no description of either, so they are described here, as far as this
// client uses them; a request's number is its place in its interface.

extern wl_interface const VirtualPointerManagerInterface;
extern wl_interface const VirtualPointerInterface;
extern wl_interface const VirtualKeyboardManagerInterface;
extern wl_interface const VirtualKeyboardInterface;

enum class VirtualPointerManagerRequest : std::uint32_t {
    CreateVirtualPointer = 0, // (seat or null, new pointer)
};

enum class VirtualPointerRequest : std::uint32_t {
    MotionAbsolute = 1, // (time in ms, x, y, x extent, y extent)
    Button = 2,         // (time in ms, button, 1 pressed or 0 released)
    Frame = 4,          // the events so far belong together
    Destroy = 8,
};

enum class VirtualKeyboardManagerRequest : std::uint32_t {
    CreateVirtualKeyboard = 0, // (seat, new keyboard)
};

enum class VirtualKeyboardRequest : std::uint32_t {
    Keymap = 0,    // (format: 1, xkbcommon's text; file descriptor; size in bytes)
    Key = 1,       // (time in ms, evdev key code, 1 pressed or 0 released)
    Modifiers = 2, // (held, latched, locked: masks of the keymap's modifiers; layout)
    Destroy = 3,
};
