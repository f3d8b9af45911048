// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/wayland/KeyboardMap.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_proxy;
enum class FakeInputRequest : std::uint32_t;

// A pointer and a keyboard of the test's own, worked through KWin's
// fake-input protocol as a client of its Wayland socket. KWin makes one
// input device of the client, which stays plugged in from construction to
// destruction, so that a program started meanwhile finds a pointer and a
// keyboard on the seat, as it finds a real keyboard and mouse; each action
// returns once the compositor has taken it.
//
// KWin offers the protocol only to the programs its desktop files allow,
// unless it runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
class FakeInput {
public:
    // Connects to the compositor at `socketPath` as a client of `account`'s
    // (ConnectionAsAccount) and waits until its seat has a pointer and a keyboard.
    // Throws EndToEndFailure when it offers no seat or no fake input, or the
    // seat gets neither.
    FakeInput(std::string const& socketPath, std::optional<Account> const& account);
    ~FakeInput();
    FakeInput(FakeInput const&) = delete;
    FakeInput& operator=(FakeInput const&) = delete;

    // Moves the pointer to `point` of the compositor's space, in logical
    // pixels, and clicks the left button.
    void Click(QPoint point);
    // Moves the pointer to `point`.
    void MoveTo(QPoint point);
    // Presses and releases keys named as X11 names them ("Return", "ctrl+o").
    void Key(std::string const& keys);
    // Types `text` key by key into the window that has the keyboard focus.
    void Type(std::string const& text);

    // Binds the compositor's globals as the registry announces them.
    void Announce(wl_registry* registry, std::uint32_t name, char const* interface, std::uint32_t version);
    // Notes what the seat has.
    void SeatHas(std::uint32_t capabilities) { m_capabilities = capabilities; }

private:
    // Presses and releases the key of `stroke` while its modifiers' keys are held.
    void Press(KeyStroke stroke);
    template <typename... Arguments>
    void Send(FakeInputRequest request, Arguments... arguments);
    // Waits until the compositor has handled every request sent so far.
    void Settle();

    KeyboardMap m_keyboardMap;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    wl_proxy* m_input = nullptr;
    std::uint32_t m_capabilities = 0;
};
