// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/ManagedWindows.h"

// Xlib after Qt: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Reads what a window manager publishes about its windows as properties on the root and on each
// window. The root's client list gives the candidates, _NET_WM_PID picks those of one process, and
// geometry, frame, states and hints are then gathered window by window. Each call asks the server
// again, and a window that vanishes midway is skipped or keeps empty fields.
ManagedWindows::ManagedWindows(std::string const& display)
    : m_x(display)
{
}

bool ManagedWindows::WindowManagerRunning()
{
    return !m_x.Items(m_x.Root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

QRect ManagedWindows::Screen()
{
    return m_x.Screen();
}

std::vector<ManagedWindow> ManagedWindows::Of(pid_t pid)
{
    Display* const server = m_x.Server();
    std::vector<ManagedWindow> windows;
    for (unsigned long const id : m_x.Items(m_x.Root(), "_NET_CLIENT_LIST", XA_WINDOW)) {
        std::vector<unsigned long> const owner = m_x.Items(id, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || static_cast<pid_t>(owner.front()) != pid)
            continue;
        XWindowAttributes attributes;
        Window child = 0;
        int left = 0;
        int top = 0;
        // A window manager usually puts the client inside a frame window, so the position in its
        // attributes is relative to that frame. Translating the client's own 0, 0 to the root
        // gives its place on the screen.
        if (!XGetWindowAttributes(server, id, &attributes)
            || !XTranslateCoordinates(server, id, m_x.Root(), 0, 0, &left, &top, &child))
            continue;
        ManagedWindow window;
        window.Id = id;
        window.Title = m_x.Text(id, "_NET_WM_NAME");
        window.Client = QRect(left, top, attributes.width, attributes.height);
        // Left, right, top, bottom.
        std::vector<unsigned long> const frame = m_x.Items(id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        // A 400x300 client at 105, 130 with extents 5, 5, 30, 5 gets a 410x335 frame at 100, 100.
        // Without four extents the frame equals the client area.
        window.Frame = frame.size() == 4 ? window.Client.adjusted(-static_cast<int>(frame[0]), -static_cast<int>(frame[2]),
                                               static_cast<int>(frame[1]), static_cast<int>(frame[3]))
                                         : window.Client;
        Window transientOwner = 0;
        if (XGetTransientForHint(server, id, &transientOwner))
            window.TransientFor = transientOwner;
        for (unsigned long const state : m_x.Items(id, "_NET_WM_STATE", XA_ATOM))
            window.States.push_back(m_x.NameOf(state));
        for (unsigned long const action : m_x.Items(id, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
            window.AllowedActions.push_back(m_x.NameOf(action));
        // Flags (1: functions given, 2: decorations given), functions,
        // decorations, input mode, status.
        std::vector<unsigned long> const motif = m_x.Items(id, "_MOTIF_WM_HINTS", m_x.Named("_MOTIF_WM_HINTS"));
        // A value counts only when its flag is set; otherwise it stays 0, as when the hint is
        // absent.
        if (motif.size() >= 3) {
            window.FrameFunctions = (motif[0] & 1) ? motif[1] : 0;
            window.FrameDecorations = (motif[0] & 2) ? motif[2] : 0;
        }
        windows.push_back(window);
    }
    return windows;
}
