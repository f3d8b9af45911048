// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/XConnection.h"

#include "e2e/EndToEndFailure.h"

// Xlib after Qt: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The raw value of a property, freed by Xlib's own free when it goes out of
// scope.
struct PropertyValue {
    unsigned char* Data = nullptr;
    int Format = 0;
    unsigned long Count = 0;

    PropertyValue(Display* server, Window window, Atom property, Atom type)
    {
        Atom actualType = 0;
        unsigned long remaining = 0;
        if (XGetWindowProperty(server, window, property, 0, 1 << 16, False, type, &actualType, &Format, &Count, &remaining,
                &Data)
            != Success)
            Data = nullptr;
    }
    ~PropertyValue()
    {
        if (Data)
            XFree(Data);
    }
    PropertyValue(PropertyValue const&) = delete;
    PropertyValue& operator=(PropertyValue const&) = delete;
};

}

XConnection::XConnection(std::string const& display)
{
    // The handler is the process's, not the connection's; setting it again
    // for a second connection changes nothing.
    XSetErrorHandler(IgnoreErrors);
    m_server = XOpenDisplay(display.c_str());
    if (!m_server)
        throw EndToEndFailure("cannot connect to the X display " + display);
    m_root = DefaultRootWindow(m_server);
}

XConnection::~XConnection()
{
    XCloseDisplay(m_server);
}

QRect XConnection::Screen() const
{
    return { 0, 0, DisplayWidth(m_server, DefaultScreen(m_server)), DisplayHeight(m_server, DefaultScreen(m_server)) };
}

std::vector<unsigned long> XConnection::Items(WindowId window, char const* property, AtomId type) const
{
    PropertyValue const value(m_server, window, Named(property), type);
    if (!value.Data || value.Format != 32)
        return {};
    auto const* const items = reinterpret_cast<unsigned long const*>(value.Data);
    return { items, items + value.Count };
}

std::string XConnection::Text(WindowId window, char const* property) const
{
    PropertyValue const value(m_server, window, Named(property), Named("UTF8_STRING"));
    if (!value.Data)
        return {};
    return { reinterpret_cast<char const*>(value.Data), value.Count };
}

AtomId XConnection::Named(char const* name) const
{
    return XInternAtom(m_server, name, False);
}

std::string XConnection::NameOf(AtomId atom) const
{
    char* const name = XGetAtomName(m_server, atom);
    if (!name)
        return {};
    std::string text = name;
    XFree(name);
    return text;
}
