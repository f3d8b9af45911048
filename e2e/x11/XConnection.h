// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <string>
#include <vector>

// Xlib's display, declared here so that this header stays free of the Xlib
// headers, whose macros clash with Qt's names.
struct _XDisplay;

// An X window id or atom (Xlib's Window and Atom, both an XID).
using WindowId = unsigned long;
using AtomId = unsigned long;

// The test's connection to an X display, open from construction to
// destruction. What a client asks the server is the client's own; this holds
// what every client needs: the connection, the root window, the screen's size
// and the properties of windows. Errors the server reports are ignored: a
// window can vanish between listing and asking about it, and the answer is
// then simply "not there".
class XConnection {
public:
    // Throws EndToEndFailure when `display` cannot be reached.
    explicit XConnection(std::string const& display);
    ~XConnection();
    XConnection(XConnection const&) = delete;
    XConnection& operator=(XConnection const&) = delete;

    // For the Xlib calls of the client that owns this connection.
    _XDisplay* Server() const { return m_server; }
    WindowId Root() const { return m_root; }
    // The whole screen, at 0, 0.
    QRect Screen() const;
    // The atom of `name`, made when the server has none yet.
    AtomId Named(char const* name) const;
    // The name of `atom`; empty when there is none.
    std::string NameOf(AtomId atom) const;

    // The 32-bit items of `window`'s `property` of type `type`, one unsigned
    // long each as Xlib hands them out; empty when the window or the property
    // is not there.
    std::vector<unsigned long> Items(WindowId window, char const* property, AtomId type) const;
    // The UTF-8 text of `window`'s `property`; empty when it is not there.
    std::string Text(WindowId window, char const* property) const;

private:
    _XDisplay* m_server = nullptr;
    WindowId m_root = 0;
};
