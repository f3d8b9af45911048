// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/ScreenReaderClient.h"

#include "e2e/EndToEndFailure.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine and a sanitizer build; a step that works
// takes a fraction of it.
constexpr auto Patience = 20s;

// The events a screen reader follows the user with.
constexpr char const* ListenedEvents[] = {
    "object:state-changed:focused",
    "object:state-changed:active",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "window:activate",
    "window:deactivate",
};

// Every combination of Shift, Control and Alt, for which a key listener is
// registered one by one.
constexpr unsigned ModifierCombinations = 8;

unsigned Modifiers(unsigned combination)
{
    unsigned const bits[] = { 1u << ATSPI_MODIFIER_SHIFT, 1u << ATSPI_MODIFIER_CONTROL, 1u << ATSPI_MODIFIER_ALT };
    unsigned mask = 0;
    for (unsigned bit = 0; bit < 3; ++bit)
        mask |= (combination >> bit & 1) ? bits[bit] : 0;
    return mask;
}

// Lets every key through, as a screen reader does with keys that are not its
// commands.
gboolean PassKey(AtspiDeviceEvent* event, void*)
{
    g_boxed_free(ATSPI_TYPE_DEVICE_EVENT, event);
    return FALSE;
}

bool TimeIsUp(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

// Tells the session's accessibility bus launcher that a screen reader runs,
// as a screen reader does when it starts.
void AnnounceScreenReader()
{
    GError* error = nullptr;
    GDBusConnection* const session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!session) {
        std::string const reason = error ? error->message : "";
        g_clear_error(&error);
        throw EndToEndFailure("cannot connect to the session bus: " + reason);
    }
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        GVariant* const owned = g_dbus_connection_call_sync(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", "org.a11y.Bus"), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        gboolean has = FALSE;
        if (owned) {
            g_variant_get(owned, "(b)", &has);
            g_variant_unref(owned);
        }
        if (has)
            break;
        if (TimeIsUp(deadline)) {
            g_object_unref(session);
            throw EndToEndFailure("the accessibility bus did not come up");
        }
        std::this_thread::sleep_for(20ms);
    }
    GVariant* const set = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus",
        "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled", g_variant_new_boolean(TRUE)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    g_object_unref(session);
    if (!set) {
        std::string const reason = error ? error->message : "";
        g_clear_error(&error);
        throw EndToEndFailure("cannot announce the screen reader: " + reason);
    }
    g_variant_unref(set);
}

}

ScreenReaderClient::ScreenReaderClient(QProcessEnvironment const& session)
{
    // The bus library reads its addresses from this process's environment.
    for (char const* name : { "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR" })
        qputenv(name, session.value(name).toLocal8Bit());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    AnnounceScreenReader();
    if (atspi_init() < 0)
        throw EndToEndFailure("cannot connect to the accessibility bus");
    m_listener = atspi_event_listener_new(&ScreenReaderClient::Record, this, nullptr);
    for (char const* type : ListenedEvents) {
        GError* error = nullptr;
        if (!atspi_event_listener_register(m_listener, type, &error)) {
            std::string const reason = error ? error->message : "";
            g_clear_error(&error);
            throw EndToEndFailure(std::string("cannot listen to ") + type + ": " + reason);
        }
    }
    m_keys = atspi_device_listener_new(&PassKey, nullptr, nullptr);
    // The registry registers the listener but answers false all the same.
    for (unsigned combination = 0; combination < ModifierCombinations; ++combination) {
        atspi_register_keystroke_listener(m_keys, nullptr, Modifiers(combination),
            (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT),
            static_cast<AtspiKeyListenerSyncType>(ATSPI_KEYLISTENER_SYNCHRONOUS | ATSPI_KEYLISTENER_CANCONSUME), nullptr);
    }
}

ScreenReaderClient::~ScreenReaderClient()
{
    for (unsigned combination = 0; combination < ModifierCombinations; ++combination)
        atspi_deregister_keystroke_listener(m_keys, nullptr, Modifiers(combination),
            (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT), nullptr);
    g_object_unref(m_keys);
    for (char const* type : ListenedEvents)
        atspi_event_listener_deregister(m_listener, type, nullptr);
    g_object_unref(m_listener);
    m_events.clear();
    atspi_exit();
}

void ScreenReaderClient::Record(AtspiEvent* event, void* client)
{
    auto& self = *static_cast<ScreenReaderClient*>(client);
    Accessible source(event->source ? static_cast<AtspiAccessible*>(g_object_ref(event->source)) : nullptr);
    self.m_events.push_back({ event->type ? event->type : "", std::move(source), event->detail1 });
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

Accessible ScreenReaderClient::ApplicationOf(int pid)
{
    Accessible application;
    WaitFor("the program's accessible application", [&] {
        Accessible const desktop(atspi_get_desktop(0));
        for (Accessible const& candidate : desktop.Children()) {
            if (candidate.ProcessId() == pid) {
                application = candidate;
                return true;
            }
        }
        return false;
    });
    return application;
}

void ScreenReaderClient::WaitFor(
    std::string const& awaited, std::function<bool()> const& done, std::function<std::string()> const& seen)
{
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    while (!done()) {
        if (TimeIsUp(deadline)) {
            throw EndToEndFailure("waited " + std::to_string(Patience.count()) + " s for " + awaited
                + (seen ? "; seen instead: " + seen() : ""));
        }
        Serve();
    }
}

void ScreenReaderClient::Serve()
{
    // Whatever the bus brings is answered at once; the wake-up makes a waiting
    // caller look again at what comes by no bus (a window's place on the screen).
    GSource* const wakeUp = g_timeout_source_new(10);
    g_source_set_callback(wakeUp, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(wakeUp, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(wakeUp);
    g_source_unref(wakeUp);
}
