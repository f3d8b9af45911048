// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/x11/ManagedWindows.h"
#include "e2e/x11/VirtualScreen.h"
#include "e2e/x11/XDoTool.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>

#include <memory>
#include <string>

// The programs a desktop session is made of, by their paths.
struct SessionPrograms {
    std::string Xvfb;
    std::string DBusDaemon;
    std::string AtSpiBusLauncher;
    std::string Openbox;
    std::string XDoTool;
};

// A desktop session of the test's own, as a user's login makes one: an X
// server (Xvfb, on the first free display), a private session bus, the
// accessibility bus and the openbox window manager. It is the screen-reader
// game's one way to the X display: its windows, its pixels and its keyboard. Nothing in it is shared
// with the machine's own sessions: no fixed display, bus address or runtime
// directory. It is ready once constructed, and everything it started ends
// when it is destroyed.
class DesktopSession {
public:
    // Logs go to `outputDir`. Throws EndToEndFailure when a part will not start.
    DesktopSession(SessionPrograms const& programs, QSize screen, std::string const& outputDir);
    ~DesktopSession();
    DesktopSession(DesktopSession const&) = delete;
    DesktopSession& operator=(DesktopSession const&) = delete;

    // What a program of the session runs with: the display, the session bus,
    // a home and runtime directory of the session's own, and nothing of the
    // test run's own display settings.
    QProcessEnvironment const& Environment() const { return m_environment; }
    ManagedWindows& Windows() { return *m_windows; }
    // The keyboard, and the window manager's minimise, worked through xdotool.
    XDoTool& Keyboard() { return *m_keyboard; }
    // The whole screen as it is shown now.
    QImage GrabScreen() const;

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<VirtualScreen> m_screen;
    std::unique_ptr<ManagedWindows> m_windows;
    std::unique_ptr<XDoTool> m_keyboard;
    std::unique_ptr<ChildProcess> m_sessionBus;
    std::unique_ptr<ChildProcess> m_accessibilityBus;
    std::unique_ptr<ChildProcess> m_windowManager;
};
