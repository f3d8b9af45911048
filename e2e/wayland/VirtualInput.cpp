// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/VirtualInput.h"

#include "e2e/EndToEndFailure.h"
#include "e2e/wayland/VirtualInputProtocols.h"

#include <chrono>
#include <cstring>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Wayland numbers the states of buttons and keys alike, so this pair serves the pointer and the
// keyboard.
constexpr std::uint32_t Pressed = 1;
constexpr std::uint32_t Released = 0;
// The keymap's format: xkbcommon's text.
constexpr std::uint32_t KeymapXkbText = 1;

// libwayland takes a request as its index in the interface's request table, so the enumerators
// must follow the order of those tables: "key", second in the keyboard's, is 1.
std::uint32_t Request(auto request)
{
    return static_cast<std::uint32_t>(request);
}

// Leads from libwayland's C callback back to the object, which the constructor registered as the
// listener's data. The version offered is not needed, as Announce binds version 1.
void Global(void* input, wl_registry* registry, std::uint32_t name, char const* interface, std::uint32_t)
{
    static_cast<VirtualInput*>(input)->Announce(registry, name, interface);
}

// Nothing to do, but the entry must be there: libwayland aborts when an event arrives for a null
// listener function.
void GlobalRemoved(void*, wl_registry*, std::uint32_t)
{
}

// libwayland keeps the pointer and makes no copy, so the listener has to outlive the registry.
wl_registry_listener const RegistryListener { Global, GlobalRemoved };

// A file holding `text` and its terminating zero, as a keymap is handed over.
int FileWith(std::string const& text)
{
    int const file = memfd_create("keymap", MFD_CLOEXEC);
    if (file < 0)
        throw EndToEndFailure("cannot make a file for the keymap");
    std::size_t written = 0;
    // "<=" and "+ 1" take in the terminating zero: a text of 5 characters is written as 6 bytes,
    // over several writes if need be.
    while (written <= text.size()) {
        ssize_t const count = write(file, text.c_str() + written, text.size() + 1 - written);
        if (count <= 0) {
            close(file);
            throw EndToEndFailure("cannot write the keymap");
        }
        written += static_cast<std::size_t>(count);
    }
    // The descriptor is the caller's to close.
    return file;
}

}

VirtualInput::VirtualInput(std::string const& socketPath, QSize layout)
    : m_layout(layout)
    , m_display(wl_display_connect(socketPath.c_str()))
{
    if (!m_display)
        throw EndToEndFailure("cannot connect to the compositor at " + socketPath);
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &RegistryListener, this);
    // The registry's announcements arrive during this round trip, and Announce binds them; before
    // it the three globals are still null.
    Settle();
    if (!m_seat || !m_pointerManager || !m_keyboardManager) {
        throw EndToEndFailure(std::string("the compositor offers no ") + (!m_seat ? "seat"
            : !m_pointerManager ? "virtual pointers (zwlr_virtual_pointer_manager_v1)"
                                : "virtual keyboards (zwp_virtual_keyboard_manager_v1)"));
    }
    // The null pointer stands in the argument list for the new object, the "n" of the request's
    // signature; libwayland fills it in.
    m_pointer = wl_proxy_marshal_flags(m_pointerManager, Request(VirtualPointerManagerRequest::CreateVirtualPointer),
        &VirtualPointerInterface, 1, 0, m_seat, nullptr);
    m_keyboard = wl_proxy_marshal_flags(m_keyboardManager, Request(VirtualKeyboardManagerRequest::CreateVirtualKeyboard),
        &VirtualKeyboardInterface, 1, 0, m_seat, nullptr);
    // The keymap has to go out before the first key, since key codes and modifier masks mean
    // nothing to the compositor without it.
    int const keymap = FileWith(m_keyboardMap.Text());
    wl_proxy_marshal_flags(m_keyboard, Request(VirtualKeyboardRequest::Keymap), nullptr, 1, 0, KeymapXkbText, keymap,
        static_cast<std::uint32_t>(m_keyboardMap.Text().size() + 1));
    // libwayland duplicates a descriptor when it queues the request, so this copy can go at once.
    close(keymap);
    // Brings out a refusal of the devices or the keymap here and not at the first key, and has
    // both on the seat before the constructor returns.
    Settle();
}

// Taken down from the devices to the connection, as every proxy needs the display. The destroy
// flag frees the proxy along with its request; the managers and the seat are only freed on this
// side.
VirtualInput::~VirtualInput()
{
    if (m_keyboard)
        wl_proxy_marshal_flags(m_keyboard, Request(VirtualKeyboardRequest::Destroy), nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (m_pointer)
        wl_proxy_marshal_flags(m_pointer, Request(VirtualPointerRequest::Destroy), nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    for (wl_proxy* proxy : { m_keyboardManager, m_pointerManager, m_seat }) {
        if (proxy)
            wl_proxy_destroy(proxy);
    }
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

// Runs inside a round trip, once for each global. The first seat is kept and later ones are passed
// over.
void VirtualInput::Announce(wl_registry* registry, std::uint32_t name, char const* interface)
{
    auto bind = [&](wl_interface const& bound) {
        return static_cast<wl_proxy*>(wl_registry_bind(registry, name, &bound, 1));
    };
    if (!m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        m_seat = bind(wl_seat_interface);
    else if (std::strcmp(interface, VirtualPointerManagerInterface.name) == 0)
        m_pointerManager = bind(VirtualPointerManagerInterface);
    else if (std::strcmp(interface, VirtualKeyboardManagerInterface.name) == 0)
        m_keyboardManager = bind(VirtualKeyboardManagerInterface);
}

void VirtualInput::Click(QPoint point)
{
    MoveTo(point);
    for (std::uint32_t const state : { Pressed, Released }) {
        wl_proxy_marshal_flags(m_pointer, Request(VirtualPointerRequest::Button), nullptr, 1, 0, Now(),
            static_cast<std::uint32_t>(BTN_LEFT), state);
        wl_proxy_marshal_flags(m_pointer, Request(VirtualPointerRequest::Frame), nullptr, 1, 0);
        // Waited for after the press as well as after the release, so that the compositor has
        // handled the one before the other is sent.
        Settle();
    }
}

void VirtualInput::MoveTo(QPoint point)
{
    SendMotion(point);
    Settle();
}

// The compositor places the pointer by the ratio of point to layout: (640, 360) of 1280x720 is the
// middle. The casts are to unsigned, so `point` must not be negative, and SetLayout has to follow
// any change of size.
void VirtualInput::SendMotion(QPoint point)
{
    wl_proxy_marshal_flags(m_pointer, Request(VirtualPointerRequest::MotionAbsolute), nullptr, 1, 0, Now(),
        static_cast<std::uint32_t>(point.x()), static_cast<std::uint32_t>(point.y()),
        static_cast<std::uint32_t>(m_layout.width()), static_cast<std::uint32_t>(m_layout.height()));
    wl_proxy_marshal_flags(m_pointer, Request(VirtualPointerRequest::Frame), nullptr, 1, 0);
}

void VirtualInput::Key(std::string const& keys)
{
    Press(m_keyboardMap.Chord(keys));
    Settle();
}

// The requests are handled in the order sent, so one wait at the end covers the whole text. A
// character outside ASCII throws when its turn comes, after those before it were sent.
void VirtualInput::Type(std::string const& text)
{
    for (char const character : text)
        Press(m_keyboardMap.ForCharacter(character));
    Settle();
}

void VirtualInput::Press(KeyStroke stroke)
{
    // The compositor takes a virtual keyboard's modifiers as the client says
    // they are, not from the keys it presses.
    auto const hold = [this](std::uint32_t modifiers) {
        // The mask counts as held down; nothing is latched or locked, and the layout is the first.
        wl_proxy_marshal_flags(m_keyboard, Request(VirtualKeyboardRequest::Modifiers), nullptr, 1, 0, modifiers, 0u, 0u, 0u);
    };
    if (stroke.Modifiers != 0)
        hold(stroke.Modifiers);
    // "ctrl+o" sends the Ctrl mask, KEY_O down, KEY_O up and then an empty mask. Without the last
    // step the next key would still count as pressed with Ctrl.
    for (std::uint32_t const state : { Pressed, Released })
        wl_proxy_marshal_flags(m_keyboard, Request(VirtualKeyboardRequest::Key), nullptr, 1, 0, Now(), stroke.Key, state);
    if (stroke.Modifiers != 0)
        hold(0);
}

// A round trip asks for a sign of life behind all earlier requests and waits for it; it also fails
// when the compositor has reported a protocol error.
void VirtualInput::Settle()
{
    if (wl_display_roundtrip(m_display) < 0)
        throw EndToEndFailure("the compositor closed its connection with the test's pointer and keyboard");
}

std::uint32_t VirtualInput::Now() const
{
    auto const since = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, so it wraps after about 49.7 days; Wayland's timestamps have no fixed
    // starting point, and only their differences count.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
