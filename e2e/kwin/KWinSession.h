// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/SessionFolder.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The programs a KWin session is made of, by their paths.
struct KWinPrograms {
    std::string KWin;
    std::string DBusDaemon;
};

// A Wayland session of the test's own as KDE Plasma runs one: a private
// session bus and the KWin compositor on its virtual backend, with one output
// of `screen` pixels, drawing in software, and no XWayland, so only native
// Wayland programs show. Its folder and account are a SessionFolder's.
//
// KWin lets any client of the session work its fake input and take
// screenshots (KWIN_WAYLAND_NO_PERMISSION_CHECKS,
// KWIN_SCREENSHOT_NO_PERMISSION_CHECKS), and the test reaches KWin over the
// session bus. The installed kwin_wayland carries a file capability, which a
// container may refuse to grant ("Operation not permitted"), and which it
// only needs to raise its own limits: the session runs a copy without it.
//
// It is ready once constructed, and everything it started ends, and its
// folder goes, when it is destroyed.
class KWinSession {
public:
    // Logs go to `outputDir`. Throws EndToEndFailure when a part will not start.
    KWinSession(KWinPrograms const& programs, QSize screen, std::filesystem::path const& outputDir);
    ~KWinSession();
    KWinSession(KWinSession const&) = delete;
    KWinSession& operator=(KWinSession const&) = delete;

    // The session's folder and the account its programs run as.
    SessionFolder const& Folder() const { return m_folder; }
    // The Wayland socket, by its full path.
    std::string const& WaylandSocket() const { return m_waylandSocket; }
    // What a program of the session runs with, on top of `environment`: the
    // session's Wayland display, folders and bus.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment) const;
    // The test's connection to the session bus.
    QDBusConnection Bus() const;

private:
    std::string BusAddress() const;
    // Waits for `ready` to say yes; throws, with the log of `program`, when
    // it ends or 15 s pass first.
    void WaitUntil(std::string const& awaited, ChildProcess& program, std::function<bool()> const& ready) const;

    SessionFolder m_folder;
    std::string m_waylandSocket;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_kwin;
};
