// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>

// The interface through which a client of KWin works a pointer and a
// keyboard of its own: KWin's fake-input protocol, version 4, described here
// as far as this client uses it, so the build needs no protocol files; a
// request's number is its place in the interface.

extern wl_interface const FakeInputInterface;

enum class FakeInputRequest : std::uint32_t {
    Authenticate = 0,          // (application's name, reason)
    Button = 2,                // (evdev button, 1 pressed or 0 released)
    PointerMotionAbsolute = 9, // (x, y: fixed-point logical pixels of the compositor's space)
    KeyboardKey = 10,          // (evdev key code, 1 pressed or 0 released)
};

// The version whose requests include the keyboard's.
constexpr std::uint32_t FakeInputKeyboardVersion = 4;
