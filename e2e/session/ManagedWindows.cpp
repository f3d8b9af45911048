// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManagedWindows.h"

#include "EndToEndFailure.h"

// Xlib after Qt: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window can vanish between listing and asking about it; such errors are
// expected and the answer is simply "not there".
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Xlib ignores the value; returning at all is what matters, as its default handler ends the
    // process.
    return 0;
}

}

// Owns the connection to the server. Server stays null when opening failed, and the destructor
// then has nothing to close.
struct ManagedWindows::Connection {
    Display* Server = nullptr;
    Window Root = 0;

    ~Connection()
    {
        if (Server)
            XCloseDisplay(Server);
    }

    // False creates an atom that does not exist yet, so asking for an unknown property simply
    // finds it absent.
    Atom Named(char const* name) const { return XInternAtom(Server, name, False); }

    // The 32-bit items of a property, as Xlib hands them out: one long each.
    std::vector<unsigned long> Items(Window window, char const* property, Atom type) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 65536 items are read. A vanished window fails
        // the call, and a missing property succeeds with null data; both give an empty list.
        if (XGetWindowProperty(Server, window, Named(property), 0, 1 << 16, False, type, &actualType, &format, &count,
                &remaining, &data)
                != Success
            || !data)
            return {};
        std::vector<unsigned long> items;
        // Only format 32 is stored as longs. Reading 8-bit or 16-bit items through this pointer
        // would run past the buffer.
        if (format == 32) {
            auto const* const values = reinterpret_cast<unsigned long const*>(data);
            items.assign(values, values + count);
        }
        // Xlib allocated the buffer, so it is released with XFree once the items are copied.
        XFree(data);
        return items;
    }

    std::string Text(Window window, char const* property) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Server, window, Named(property), 0, 1 << 16, False, Named("UTF8_STRING"), &actualType,
                &format, &count, &remaining, &data)
                != Success
            || !data)
            return {};
        // UTF8_STRING data comes as 8-bit items, so the count is the length in bytes.
        std::string text(reinterpret_cast<char const*>(data), count);
        XFree(data);
        return text;
    }
};

ManagedWindows::ManagedWindows(std::string const& display)
    : m_connection(std::make_unique<Connection>())
{
    // The handler is set for the whole process, not for this connection, and stays in place after
    // this object is gone.
    XSetErrorHandler(IgnoreErrors);
    m_connection->Server = XOpenDisplay(display.c_str());
    if (!m_connection->Server)
        throw EndToEndFailure("cannot connect to the X display " + display);
    m_connection->Root = DefaultRootWindow(m_connection->Server);
}

ManagedWindows::~ManagedWindows() = default;

// Looks only at whether the root window carries the property. DesktopSession polls this while
// openbox starts.
bool ManagedWindows::WindowManagerRunning()
{
    return !m_connection->Items(m_connection->Root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

QRect ManagedWindows::Screen()
{
    Display* const server = m_connection->Server;
    return { 0, 0, DisplayWidth(server, DefaultScreen(server)), DisplayHeight(server, DefaultScreen(server)) };
}

// Starts from the window manager's own list and keeps the windows whose _NET_WM_PID is `pid`; a
// window that states no process is left out.
std::vector<ManagedWindow> ManagedWindows::Of(pid_t pid)
{
    Connection const& x = *m_connection;
    std::vector<ManagedWindow> windows;
    for (unsigned long const id : x.Items(x.Root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        std::vector<unsigned long> const owner = x.Items(id, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || static_cast<pid_t>(owner.front()) != pid)
            continue;
        XWindowAttributes attributes;
        Window child = 0;
        int left = 0;
        int top = 0;
        // The attributes give a position relative to the parent, which is usually the manager's
        // frame, so the client's corner is translated to root coordinates. A window gone by now
        // fails either call and is skipped.
        if (!XGetWindowAttributes(x.Server, id, &attributes)
            || !XTranslateCoordinates(x.Server, id, x.Root, 0, 0, &left, &top, &child))
            continue;
        ManagedWindow window;
        window.Id = id;
        window.Title = x.Text(id, "_NET_WM_NAME");
        window.Client = QRect(left, top, attributes.width, attributes.height);
        // Left, right, top, bottom.
        std::vector<unsigned long> const frame = x.Items(id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        // The property's order is left, right, top, bottom, but adjusted takes left, top, right,
        // bottom, hence the indexes 0, 2, 1, 3. A 200 by 150 client at (100, 100) with extents 1,
        // 1, 20, 5 gets a 202 by 175 frame at (99, 80).
        window.Frame = frame.size() == 4 ? window.Client.adjusted(-static_cast<int>(frame[0]), -static_cast<int>(frame[2]),
                                               static_cast<int>(frame[1]), static_cast<int>(frame[3]))
                                         : window.Client;
        Window transientOwner = 0;
        // Without the hint the call returns zero and TransientFor keeps its 0.
        if (XGetTransientForHint(x.Server, id, &transientOwner))
            window.TransientFor = transientOwner;
        windows.push_back(window);
    }
    return windows;
}

XWindowId ManagedWindows::Active()
{
    std::vector<unsigned long> const active = m_connection->Items(m_connection->Root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // A manager may also write 0 itself when no window is active, so both cases read the same to
    // the caller.
    return active.empty() ? 0 : active.front();
}
