// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/SessionFolder.h"
#include "e2e/wayland/SwayIpc.h"

#include <QProcessEnvironment>
#include <QSize>

#include <filesystem>
#include <memory>
#include <string>

// A Wayland session of the test's own: the sway compositor on its headless
// backend, drawing in software, with one output of `screen` logical pixels at
// `scale` device pixels to the logical one, and no XWayland, so only native
// Wayland programs show. Its runtime folder, sockets and home are a folder of
// its own (SessionFolder); sway refuses to run as root, and a test run by
// root runs it as the folder's account.
//
// It is ready once constructed, and everything it started ends, and its
// folder goes, when it is destroyed.
class SwaySession {
public:
    // Logs go to `outputDir`. Throws EndToEndFailure when sway will not start.
    SwaySession(std::string const& sway, QSize screen, int scale, std::filesystem::path const& outputDir);
    ~SwaySession();
    SwaySession(SwaySession const&) = delete;
    SwaySession& operator=(SwaySession const&) = delete;

    // The session's folder and the account its programs run as.
    SessionFolder const& Folder() const { return m_folder; }
    // The Wayland socket, by its full path.
    std::string const& WaylandSocket() const { return m_waylandSocket; }
    // What a program of the session runs with, on top of `environment`: the
    // runtime folder and the Wayland display, a Wayland session's type, the
    // session's home, and no X display and no session bus.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment) const;
    SwayIpc& Ipc() { return *m_ipc; }

private:
    // No session bus: without an address the bus library would start one of
    // its own (dbus-launch), which outlives the test.
    QString NoSessionBus() const;
    void WriteConfiguration(QSize screen, int scale) const;
    // Waits for sway's two sockets; throws when sway ends or 15 s pass first.
    void WaitForSockets();

    SessionFolder m_folder;
    std::string m_waylandSocket;
    std::string m_ipcSocket;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<ChildProcess> m_sway;
    std::unique_ptr<SwayIpc> m_ipc;
};
