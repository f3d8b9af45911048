// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/FakeInput.h"

#include "e2e/EndToEndFailure.h"
#include "e2e/kwin/ConnectionAsAccount.h"
#include "e2e/kwin/FakeInputProtocol.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <linux/input-event-codes.h>

namespace {

using namespace std::chrono_literals;

constexpr auto SeatPatience = 15s;
constexpr std::uint32_t Pressed = 1;
constexpr std::uint32_t Released = 0;
// Both bits are needed: pointer is 1 and keyboard is 2, so the seat is complete at 3.
constexpr std::uint32_t PointerAndKeyboard = WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD;

// libwayland calls plain functions, so the object travels as the listener's user data. This runs
// inside Settle, whose round trip dispatches the events.
void Global(void* input, wl_registry* registry, std::uint32_t name, char const* interface, std::uint32_t version)
{
    static_cast<FakeInput*>(input)->Announce(registry, name, interface, version);
}

// Does nothing, but has to exist: libwayland aborts when an event arrives for an empty listener
// slot.
void GlobalRemoved(void*, wl_registry*, std::uint32_t)
{
}

wl_registry_listener const RegistryListener { Global, GlobalRemoved };

void Capabilities(void* input, wl_seat*, std::uint32_t capabilities)
{
    static_cast<FakeInput*>(input)->SeatHas(capabilities);
}

// Fills the listener's second slot. The seat is bound at version 1, and this event exists only
// from version 2.
void Name(void*, wl_seat*, char const*)
{
}

wl_seat_listener const SeatListener { Capabilities, Name };

}

// Queues a request, which goes out with the next Settle at the latest. The arguments pass through
// C varargs and are read by the request's signature in the protocol table, so their types must
// match it exactly; the compiler does not check them.
template <typename... Arguments>
void FakeInput::Send(FakeInputRequest request, Arguments... arguments)
{
    wl_proxy_marshal_flags(m_input, static_cast<std::uint32_t>(request), nullptr, FakeInputKeyboardVersion, 0, arguments...);
}

FakeInput::FakeInput(std::string const& socketPath, std::optional<Account> const& account)
{
    // Stays in scope for the whole constructor, so the process that connected is still there when
    // the compositor looks up the client as it asks for the globals.
    ConnectionAsAccount const connection(socketPath, account);
    m_display = wl_display_connect_to_fd(connection.Descriptor());
    if (!m_display)
        throw EndToEndFailure("cannot connect to the compositor at " + socketPath);
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &RegistryListener, this);
    // The first round trip brings the registry's announcements, and Announce sets m_seat and
    // m_input from them.
    Settle();
    if (!m_seat || !m_input) {
        throw EndToEndFailure(std::string("the compositor offers no ")
            + (!m_seat ? "seat" : "fake input (org_kde_kwin_fake_input version 4)"));
    }
    wl_seat_add_listener(m_seat, &SeatListener, this);
    // Has to come before any input request, as KWin heeds none from a client that has not
    // authenticated.
    Send(FakeInputRequest::Authenticate, "Morvane's end-to-end test", "plays a test game");
    // KWin plugs the device in as the request arrives, and the seat then
    // says it has a pointer and a keyboard.
    auto const deadline = std::chrono::steady_clock::now() + SeatPatience;
    // Each round trip may deliver a new capabilities event, and SeatHas replaces the old set with
    // it. With only a pointer the value is 1, and 1 & 3 is not 3, so the wait goes on.
    for (Settle(); (m_capabilities & PointerAndKeyboard) != PointerAndKeyboard; Settle()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("the compositor's seat got no pointer and keyboard within 15 s");
        std::this_thread::sleep_for(20ms);
    }
}

FakeInput::~FakeInput()
{
    // The protocol has no request to let go of the device: KWin unplugs it as
    // the connection ends.
    if (m_input)
        wl_proxy_destroy(m_input);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    // Comes last, since the proxies above belong to the display. It also closes the descriptor
    // that ConnectionAsAccount left open.
    wl_display_disconnect(m_display);
}

void FakeInput::Announce(wl_registry* registry, std::uint32_t name, char const* interface, std::uint32_t version)
{
    // The first seat is kept if several are announced. A fake input below the keyboard version is
    // passed over, which the constructor then reports as not offered; a newer one is still bound
    // at exactly the version the requests are written for.
    if (!m_seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
        m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, FakeInputInterface.name) == 0 && version >= FakeInputKeyboardVersion) {
        m_input = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &FakeInputInterface, FakeInputKeyboardVersion));
    }
}

void FakeInput::Click(QPoint point)
{
    MoveTo(point);
    // The round trip after each state makes sure the press has been handled before the release is
    // sent.
    for (std::uint32_t const state : { Pressed, Released }) {
        Send(FakeInputRequest::Button, static_cast<std::uint32_t>(BTN_LEFT), state);
        Settle();
    }
}

void FakeInput::MoveTo(QPoint point)
{
    // Wayland's fixed-point numbers have 8 fractional bits, so x = 100 is sent as 25600.
    Send(FakeInputRequest::PointerMotionAbsolute, wl_fixed_from_int(point.x()), wl_fixed_from_int(point.y()));
    Settle();
}

void FakeInput::Key(std::string const& keys)
{
    Press(m_keyboardMap.Chord(keys));
    Settle();
}

void FakeInput::Type(std::string const& text)
{
    // Goes byte by byte, so a character that UTF-8 spells with several bytes would reach the
    // keyboard map in pieces. One round trip at the end covers the whole text.
    for (char const character : text)
        Press(m_keyboardMap.ForCharacter(character));
    Settle();
}

// For "ctrl+o" it sends Ctrl down, O down, O up, Ctrl up. Several modifiers are let go in the
// reverse of the order they were pressed. It does not wait, so callers follow it with Settle.
void FakeInput::Press(KeyStroke stroke)
{
    // KWin works out the modifiers from the keys held, as with a real keyboard.
    std::vector<KeyCode> const held = m_keyboardMap.ModifierKeys(stroke.Modifiers);
    for (KeyCode const key : held)
        Send(FakeInputRequest::KeyboardKey, key, Pressed);
    Send(FakeInputRequest::KeyboardKey, stroke.Key, Pressed);
    Send(FakeInputRequest::KeyboardKey, stroke.Key, Released);
    for (auto key = held.rbegin(); key != held.rend(); ++key)
        Send(FakeInputRequest::KeyboardKey, *key, Released);
}

void FakeInput::Settle()
{
    // Sends what is queued and dispatches the events that come back, so the registry and seat
    // listeners run in here. A negative result means the connection failed or the compositor
    // reported a protocol error.
    if (wl_display_roundtrip(m_display) < 0)
        throw EndToEndFailure("the compositor closed its connection with the test's pointer and keyboard");
}
