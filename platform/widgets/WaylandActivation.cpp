// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WaylandActivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The protocol as far as it is used here: Debian's Wayland packages carry
// no description of it. A request's number is its place in its interface;
// a message's argument types list an interface for an object, nothing for
// a number or a string.
extern wl_interface const ActivationTokenInterface;

// libwayland reads one entry here for each argument of a message's signature, in the same order.
// For "so", ActivateTypes holds null for the string and then wl_surface for the object.
wl_interface const* NoObjects[] = { nullptr, nullptr };
wl_interface const* NewTokenTypes[] = { &ActivationTokenInterface };
wl_interface const* ActivateTypes[] = { nullptr, &wl_surface_interface };
wl_interface const* SetSerialTypes[] = { nullptr, &wl_seat_interface };
wl_interface const* SetSurfaceTypes[] = { &wl_surface_interface };

// The order of the rows is part of the protocol: a row's index is the number sent for that
// request, so the rows must stay in step with the enums below.
wl_message const ActivationRequests[] = {
    { "destroy", "", NoObjects },
    { "get_activation_token", "n", NewTokenTypes },
    { "activate", "so", ActivateTypes },
};
wl_message const TokenRequests[] = {
    { "set_serial", "uo", SetSerialTypes },
    { "set_app_id", "s", NoObjects },
    { "set_surface", "o", SetSurfaceTypes },
    { "commit", "", NoObjects },
    { "destroy", "", NoObjects },
};
wl_message const TokenEvents[] = {
    { "done", "s", NoObjects },
};

// The counts must match the tables: 3 requests and no events here, 5 requests and 1 event for the
// token. OnGlobal() compares this name with what the compositor announces.
wl_interface const ActivationInterface = { "xdg_activation_v1", 1, 3, ActivationRequests, 0, nullptr };
wl_interface const ActivationTokenInterface = { "xdg_activation_token_v1", 1, 5, TokenRequests, 1, TokenEvents };

enum : std::uint32_t { Destroy = 0, GetActivationToken = 1, Activate = 2 };
enum : std::uint32_t { SetSerial = 0, SetAppId = 1, SetSurface = 2, Commit = 3, TokenDestroy = 4 };

// Runs during the registry's round trip, once for each announced global. `data` is the address of
// the caller's `activation` pointer, which stays null if no name matches.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, char const* interface, std::uint32_t)
{
    if (std::strcmp(interface, ActivationInterface.name) == 0)
        *static_cast<wl_proxy**>(data) = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ActivationInterface, 1));
}

// Does nothing, but the listener needs it: libwayland aborts when an event arrives for an empty
// slot.
void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) { }

wl_registry_listener const RegistryListener = { OnGlobal, OnGlobalRemoved };

struct GrantedToken {
    std::string Text;
    bool Done = false;
};

// The string belongs to the event and is gone once the handler returns, so it is copied. Done is
// what ends the wait in ActivateOnWayland().
void OnTokenDone(void* data, wl_proxy*, char const* token)
{
    auto& granted = *static_cast<GrantedToken*>(data);
    granted.Text = token;
    granted.Done = true;
}

// The token's events, by their number.
void (*const TokenEventHandlers[])() = { reinterpret_cast<void (*)()>(&OnTokenDone) };

// The platform interface hands out untyped pointers, so the caller must name the type that belongs
// to `name`; nothing checks the match.
template <typename Resource>
Resource* NativeResource(char const* name)
{
    return static_cast<Resource*>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name));
}

wl_surface* SurfaceOf(QWindow& window)
{
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", &window));
}

// The program's own queue of the toolkit's connection, so that the token's
// answer is waited for here without running the toolkit's events meanwhile.
class PrivateQueue {
public:
    // The queue is set on a wrapper because setting it on the display itself would also move
    // objects the toolkit creates from it. Objects created through the wrapper inherit this queue,
    // and so do the objects created from those.
    explicit PrivateQueue(wl_display* display)
        : m_display(display)
        , m_queue(wl_display_create_queue(display))
        , m_wrapper(static_cast<wl_display*>(wl_proxy_create_wrapper(display)))
    {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
    }
    // The wrapper is attached to the queue and so goes first. The display stays the toolkit's and
    // is left open.
    ~PrivateQueue()
    {
        wl_proxy_wrapper_destroy(m_wrapper);
        wl_event_queue_destroy(m_queue);
    }
    // A copy would destroy the same wrapper and queue a second time.
    PrivateQueue(PrivateQueue const&) = delete;
    PrivateQueue& operator=(PrivateQueue const&) = delete;

    wl_display* Display() const { return m_wrapper; }
    // Blocks until an event for this queue has been handled; false means the connection failed.
    bool Dispatch() { return wl_display_dispatch_queue(m_display, m_queue) != -1; }
    bool RoundTrip() { return wl_display_roundtrip_queue(m_display, m_queue) != -1; }

private:
    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_display* m_wrapper;
};

}

void ActivateOnWayland(QWindow& window, QWindow& focused)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    auto* const display = NativeResource<wl_display>("wl_display");
    auto* const seat = NativeResource<wl_seat>("wl_seat");
    // The serial of the last input event the program received.
    auto const serial = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(NativeResource<void>("serial")));
    wl_surface* const target = SurfaceOf(window);
    wl_surface* const source = SurfaceOf(focused);
    if (!display || !seat || !target || !source)
        return;

    // Must outlive the registry, the activation object and the token, which all deliver their
    // events to it.
    PrivateQueue queue(display);
    wl_registry* const registry = wl_display_get_registry(queue.Display());
    wl_proxy* activation = nullptr;
    wl_registry_add_listener(registry, &RegistryListener, &activation);
    // Globals are announced before the round trip's answer, so a pointer still null afterwards
    // means that activation is not offered.
    bool const listed = queue.RoundTrip();
    wl_registry_destroy(registry);
    if (!listed || !activation) {
        // The bind may have succeeded before the round trip failed. The flag sends the request and
        // frees the local proxy in one call.
        if (activation)
            wl_proxy_marshal_flags(activation, Destroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        return;
    }

    // The null argument holds the place of the new object's id, which libwayland fills in.
    wl_proxy* const token = wl_proxy_marshal_flags(activation, GetActivationToken, &ActivationTokenInterface, 1, 0, nullptr);
    GrantedToken granted;
    wl_proxy_add_listener(token, const_cast<void (**)()>(TokenEventHandlers), &granted);
    // The serial, application id and surface describe the request and have to be sent before the
    // commit, which asks for the token.
    wl_proxy_marshal_flags(token, SetSerial, nullptr, 1, 0, serial, seat);
    std::string const appId = QGuiApplication::desktopFileName().toStdString();
    if (!appId.empty())
        wl_proxy_marshal_flags(token, SetAppId, nullptr, 1, 0, appId.c_str());
    wl_proxy_marshal_flags(token, SetSurface, nullptr, 1, 0, source);
    wl_proxy_marshal_flags(token, Commit, nullptr, 1, 0);
    // Dispatch() also sends the buffered requests. A failed connection ends the loop with Done
    // still false, and then nothing is activated.
    while (!granted.Done && queue.Dispatch()) {
    }
    wl_proxy_marshal_flags(token, TokenDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (granted.Done)
        wl_proxy_marshal_flags(activation, Activate, nullptr, 1, 0, granted.Text.c_str(), target);
    wl_proxy_marshal_flags(activation, Destroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    // Requests are only buffered until now, and no later dispatch here would send them.
    wl_display_flush(display);
}
