// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"
#include "e2e/SessionFolder.h"

#include <QProcessEnvironment>
#include <QSize>

#include <filesystem>
#include <memory>
#include <functional>
#include <string>

// The programs a GNOME session of the test's own is made with.
struct GnomePrograms {
    std::string Shell;
    std::string BusDaemon;
    // The media server a GNOME session runs beside the shell.
    std::string PipeWire;
};

// A GNOME session of the test's own: GNOME Shell on mutter's headless
// backend with one virtual monitor of `screen` pixels, no XWayland, under a
// session bus and a stand-in for the system bus of its own (without one the
// shell ends at start), and PipeWire. The shell runs in its unsafe mode, in
// which it answers org.gnome.Shell.Eval, the test's way to read what it
// knows of the windows. Its folder and account are a SessionFolder's; both
// buses let the test's own account in beside the session's.
//
// It is ready once constructed, with the overview left; everything it
// started ends, the shell forced if it will not, and its folder goes, when
// it is destroyed.
class GnomeSession {
public:
    // Logs go to `outputDir`. Throws EndToEndFailure when the shell will not start.
    GnomeSession(GnomePrograms const& programs, QSize screen, std::filesystem::path const& outputDir);
    ~GnomeSession();
    GnomeSession(GnomeSession const&) = delete;
    GnomeSession& operator=(GnomeSession const&) = delete;

    SessionFolder const& Folder() const { return m_folder; }
    // The session bus's address, for the test's own connection.
    std::string SessionBus() const;
    // What a program of the session runs with, on top of `environment`: the
    // runtime folder, the Wayland display, both buses, a GNOME Wayland
    // session's type and desktop name, and the session's home.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment) const;

private:
    // `environment` with the session's desktop name and both its buses.
    QProcessEnvironment SessionEnvironment(QProcessEnvironment environment) const;
    std::unique_ptr<ChildProcess> StartBus(std::string const& program, std::string const& name,
        std::filesystem::path const& outputDir);
    // Waits until `ready` holds; throws, naming `what`, when the shell ends or 60 s pass first.
    void WaitFor(char const* what, std::function<bool()> const& ready);

    SessionFolder m_folder;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<ChildProcess> m_systemBus;
    std::unique_ptr<ChildProcess> m_sessionBus;
    std::unique_ptr<ChildProcess> m_pipeWire;
    std::unique_ptr<ChildProcess> m_shell;
};
