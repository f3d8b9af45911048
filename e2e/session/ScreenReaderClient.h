// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/session/Accessible.h"

#include <QProcessEnvironment>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

typedef struct _AtspiEventListener AtspiEventListener;
typedef struct _AtspiEvent AtspiEvent;
typedef struct _AtspiDeviceListener AtspiDeviceListener;

// An event a program sent over the accessibility bus.
struct AccessibilityEvent {
    std::string Type; // "object:state-changed:focused", "window:activate", ...
    Accessible Source;
    int Detail = 0;   // for a state change: 1 when the state was gained
};

// The test's client of a desktop session's accessibility bus, as a screen
// reader is one: it tells the session that a screen reader runs, so that
// programs started afterwards switch their accessibility on, records the
// focus, window and name events they send, and is asked about every key
// before the program gets it (a screen reader's own commands are keys), which
// makes a program take its keys later than it would alone. One may exist at a
// time; it answers the bus only while one of its calls waits.
class ScreenReaderClient {
public:
    // Connects with the session's environment (DISPLAY, DBUS_SESSION_BUS_ADDRESS)
    // once the session's accessibility bus is up. Throws EndToEndFailure.
    explicit ScreenReaderClient(QProcessEnvironment const& session);
    ~ScreenReaderClient();
    ScreenReaderClient(ScreenReaderClient const&) = delete;
    ScreenReaderClient& operator=(ScreenReaderClient const&) = delete;

    // The accessible application of process `pid`, once it has appeared.
    Accessible ApplicationOf(int pid);

    // Every event recorded so far, oldest first; an index into it marks a
    // moment. Any question to the bus can record more, so a caller that asks
    // questions while going through the events goes through a copy.
    std::vector<AccessibilityEvent> const& Events() const { return m_events; }
    // Runs the bus until `done` holds or the patience runs out, then throws
    // EndToEndFailure naming `awaited` and what `seen` says was seen instead.
    void WaitFor(std::string const& awaited, std::function<bool()> const& done,
        std::function<std::string()> const& seen = {});
    // Answers what the bus has brought, waiting a moment for it when nothing has.
    void Serve();

private:
    static void Record(AtspiEvent* event, void* client);

    AtspiEventListener* m_listener = nullptr;
    AtspiDeviceListener* m_keys = nullptr;
    std::vector<AccessibilityEvent> m_events;
};
