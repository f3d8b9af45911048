// SPDX-License-Identifier: GPL-3.0-or-later
#include "XSession.h"

#include "EndToEndFailure.h"

// Xlib after Qt: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// A window can vanish between listing and asking about it; such errors are
// expected and the answer is simply "not there".
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}

// Keeps Xlib's types in this source file, and closes the display when the session goes or its
// constructor throws.
struct XSession::Connection {
    Display* Server = nullptr;
    Window Root = 0;
    Atom Pid = 0;
    Atom Name = 0;
    Atom Utf8 = 0;
    Atom Protocols = 0;
    Atom DeleteWindow = 0;

    ~Connection()
    {
        if (Server)
            XCloseDisplay(Server);
    }

    // Returns the property's raw bytes, empty when the window is gone, the property is missing or
    // it has another type. The length limit counts 32-bit units, so at most 256 KiB is read.
    std::vector<unsigned char> Property(Window window, Atom property, Atom type) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Server, window, property, 0, 1 << 16, False, type, &actualType, &format, &count,
                &remaining, &data)
                != Success
            || !data)
            return {};
        // Xlib hands out 32-bit items as C longs, whatever their size in memory. With 8-byte longs
        // one process id takes 8 bytes, while a five-byte UTF-8 title takes 5.
        std::size_t const bytes = count * (format == 32 ? sizeof(long) : format / 8);
        std::vector<unsigned char> value(data, data + bytes);
        XFree(data);
        return value;
    }
};

XSession::XSession(std::string const& display)
    : m_connection(std::make_unique<Connection>())
{
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the test at the first request about a vanished window.
    XSetErrorHandler(IgnoreErrors);
    m_connection->Server = XOpenDisplay(display.c_str());
    if (!m_connection->Server)
        throw EndToEndFailure("cannot connect to the X display " + display);
    Display* const server = m_connection->Server;
    m_connection->Root = DefaultRootWindow(server);
    m_connection->Pid = XInternAtom(server, "_NET_WM_PID", False);
    m_connection->Name = XInternAtom(server, "_NET_WM_NAME", False);
    m_connection->Utf8 = XInternAtom(server, "UTF8_STRING", False);
    m_connection->Protocols = XInternAtom(server, "WM_PROTOCOLS", False);
    m_connection->DeleteWindow = XInternAtom(server, "WM_DELETE_WINDOW", False);
}

// Defined here because the `unique_ptr` needs the complete `Connection` to delete it.
XSession::~XSession() = default;

// Looks only at the root's direct children, so a window that a window manager had put inside a
// frame would not be found. Their positions are relative to the root, hence already screen
// coordinates. The list runs from the bottom of the stack to the top.
std::vector<TopWindow> XSession::WindowsOf(pid_t pid)
{
    Connection const& x = *m_connection;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<TopWindow> windows;
    if (!XQueryTree(x.Server, x.Root, &root, &parent, &children, &count))
        return windows;
    for (unsigned int index = 0; index < count; ++index) {
        Window const window = children[index];
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x.Server, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        std::vector<unsigned char> const owner = x.Property(window, x.Pid, XA_CARDINAL);
        // The size is checked before the bytes are read as a long: a window without a process id
        // gives an empty value and is skipped.
        if (owner.size() < sizeof(long) || static_cast<pid_t>(*reinterpret_cast<long const*>(owner.data())) != pid)
            continue;
        std::vector<unsigned char> const title = x.Property(window, x.Name, x.Utf8);
        // An override-redirect window bypasses window managers, as menus and drop-down lists do,
        // and so counts as a pop-up. `Class` and `Dialog` keep their defaults.
        windows.push_back({ window, QRect(attributes.x, attributes.y, attributes.width, attributes.height),
            attributes.override_redirect != 0, std::string(title.begin(), title.end()) });
    }
    if (children)
        XFree(children);
    return windows;
}

QImage XSession::Grab(QRect area)
{
    // The area must lie wholly on the screen; otherwise the server refuses the request, the error
    // handler swallows the error and the null image leads to the exception below.
    XImage* const image = XGetImage(m_connection->Server, m_connection->Root, area.x(), area.y(), static_cast<unsigned>(area.width()),
        static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        throw EndToEndFailure("cannot read the screen's pixels");
    QImage pixels(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            unsigned long const pixel = XGetPixel(image, x, y);
            // The shifts expect eight bits per channel with red highest and blue lowest: pixel
            // 0x336699 gives 51, 102 and 153.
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
    Display* const server = m_connection->Server;
    return Grab(QRect(0, 0, DisplayWidth(server, DefaultScreen(server)), DisplayHeight(server, DefaultScreen(server))));
}

// Asks the program to close the window, as a title bar's close button does; the program may still
// show a question or stay open.
void XSession::RequestClose(WindowId window)
{
    Connection const& x = *m_connection;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.Protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.DeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(x.Server, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(x.Server);
}

void XSession::Focus(WindowId window)
{
    // The server refuses focus for a window that is not viewable, and that error is swallowed too;
    // `HasFocus` tells whether it worked.
    XSetInputFocus(m_connection->Server, window, RevertToParent, CurrentTime);
    XFlush(m_connection->Server);
}

bool XSession::HasFocus(WindowId window)
{
    Window focus = 0;
    int revert = 0;
    // This waits for the server's answer, so a `Focus` sent earlier on this connection has been
    // handled by then. Focus on a child of `window` does not count.
    XGetInputFocus(m_connection->Server, &focus, &revert);
    return focus == window;
}
