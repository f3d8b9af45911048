// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/wayland/KeyboardMap.h"

#include <QPoint>
#include <QSize>

#include <string>

struct wl_display;
struct wl_proxy;
struct wl_registry;

// A pointer and a keyboard of the test's own, plugged into a wlroots
// compositor's seat as a client of its Wayland socket and worked as a person
// works them. They stay plugged in from construction to destruction, so that a
// program started meanwhile finds them on the seat, as it finds a real
// keyboard and mouse; each action returns once the compositor has taken it.
class VirtualInput {
public:
    // Connects to the compositor at `socketPath` and plugs both in; `layout`
    // is the size of the compositor's space, in logical pixels, that the
    // pointer moves over. Throws EndToEndFailure when the compositor offers
    // no seat or no virtual devices.
    VirtualInput(std::string const& socketPath, QSize layout);
    ~VirtualInput();
    VirtualInput(VirtualInput const&) = delete;
    VirtualInput& operator=(VirtualInput const&) = delete;

    // The compositor's space has become `layout` logical pixels (its output
    // took a new scale).
    void SetLayout(QSize layout) { m_layout = layout; }
    // Moves the pointer to `point` of the layout and clicks the left button.
    void Click(QPoint point);
    // Moves the pointer to `point` of the layout.
    void MoveTo(QPoint point);
    // Presses and releases keys named as X11 names them ("Return", "ctrl+o").
    void Key(std::string const& keys);
    // Types `text` key by key into the window that has the keyboard focus.
    void Type(std::string const& text);

    // Binds the compositor's globals as the registry announces them.
    void Announce(wl_registry* registry, std::uint32_t name, char const* interface);

private:
    // Presses and releases the key of `stroke` while its modifiers are held.
    void Press(KeyStroke stroke);
    // Sends the pointer to `point`, as one event of its own.
    void SendMotion(QPoint point);
    // Waits until the compositor has handled every request sent so far.
    void Settle();
    std::uint32_t Now() const;

    KeyboardMap m_keyboardMap;
    QSize m_layout;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_proxy* m_seat = nullptr;
    wl_proxy* m_pointerManager = nullptr;
    wl_proxy* m_keyboardManager = nullptr;
    wl_proxy* m_pointer = nullptr;
    wl_proxy* m_keyboard = nullptr;
};
