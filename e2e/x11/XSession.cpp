// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/XSession.h"

#include "e2e/EndToEndFailure.h"

// Xlib after Qt: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

// Does over Xlib what a window manager would do on a screen without one: finds a process's
// windows, focuses them and asks them to close, and also reads pixels from the root window. It
// holds only the connection, so each answer comes fresh from the server. Requests that expect no
// reply are flushed at once, since Xlib would otherwise keep them in its buffer.
XSession::XSession(std::string const& display)
    : m_x(display)
{
}

std::vector<TopWindow> XSession::WindowsOf(pid_t pid)
{
    Display* const server = m_x.Server();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<TopWindow> windows;
    // With no window manager to reparent them, top-level windows are direct children of the root.
    // The server lists them from the bottom of the stack to the top.
    if (!XQueryTree(server, m_x.Root(), &root, &parent, &children, &count))
        return windows;
    for (unsigned int index = 0; index < count; ++index) {
        Window const window = children[index];
        XWindowAttributes attributes;
        // Skips unmapped windows and those that vanished since the listing.
        if (!XGetWindowAttributes(server, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        std::vector<unsigned long> const owner = m_x.Items(window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || static_cast<pid_t>(owner.front()) != pid)
            continue;
        XClassHint classHint { nullptr, nullptr };
        std::string windowClass;
        if (XGetClassHint(server, window, &classHint)) {
            windowClass = classHint.res_class ? classHint.res_class : "";
            XFree(classHint.res_name);
            XFree(classHint.res_class);
        }
        Window transientOwner = 0;
        bool const transient = XGetTransientForHint(server, window, &transientOwner) && transientOwner != 0;
        // The parent is the root, so these coordinates are already screen coordinates.
        windows.push_back({ window, QRect(attributes.x, attributes.y, attributes.width, attributes.height),
            attributes.override_redirect != 0, m_x.Text(window, "_NET_WM_NAME"), windowClass, transient });
    }
    if (children)
        XFree(children);
    return windows;
}

QImage XSession::Grab(QRect area)
{
    // The area must lie wholly on the screen; otherwise the server refuses and the result is null.
    XImage* const image = XGetImage(m_x.Server(), m_x.Root(), area.x(), area.y(), static_cast<unsigned>(area.width()),
        static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        throw EndToEndFailure("cannot read the screen's pixels");
    QImage pixels(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            unsigned long const pixel = XGetPixel(image, x, y);
            // The shifts rely on red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
            // 0x336699 gives 51, 102, 153.
            pixels.setPixel(x, y,
                qRgb(static_cast<int>((pixel & image->red_mask) >> 16), static_cast<int>((pixel & image->green_mask) >> 8),
                    static_cast<int>(pixel & image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return pixels;
}

QImage XSession::GrabScreen()
{
    return Grab(m_x.Screen());
}

void XSession::RequestClose(WindowId window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_x.Named("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_x.Named("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. It is a
    // request, so the program may still ask the user or stay open.
    XSendEvent(m_x.Server(), window, False, NoEventMask, &event);
    XFlush(m_x.Server());
}

void XSession::Focus(WindowId window)
{
    XSetInputFocus(m_x.Server(), window, RevertToParent, CurrentTime);
    XFlush(m_x.Server());
}

bool XSession::HasFocus(WindowId window)
{
    Window focus = 0;
    int revert = 0;
    // This waits for the server's reply, so a Focus sent earlier on this connection has been
    // handled by then.
    XGetInputFocus(m_x.Server(), &focus, &revert);
    return focus == window;
}
