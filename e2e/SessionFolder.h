// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The folder of a Wayland session of the test's own, and the account its
// compositor and programs run as. Nothing in it is shared with the machine's
// own sessions: it holds the session's runtime folder (its sockets) and its
// home.
//
// A compositor may refuse root, and a desktop's programs never run as root,
// while CI runs the tests as root: a test run by root runs the session as
// the unprivileged account "nobody", which owns the folder. Anyone else runs
// it as themselves.
//
// It is made when constructed and goes, with everything in it, when destroyed.
class SessionFolder {
public:
    // Makes a folder whose name starts with `prefix` in the temporary folder.
    // Throws EndToEndFailure when it cannot, or when root's test finds no
    // account "nobody" to run `compositor` as.
    SessionFolder(std::string const& prefix, std::string const& compositor);
    ~SessionFolder();
    SessionFolder(SessionFolder const&) = delete;
    SessionFolder& operator=(SessionFolder const&) = delete;

    // The account the session runs as; nothing for the test's own.
    std::optional<Account> const& User() const { return m_user; }
    std::filesystem::path const& Path() const { return m_path; }
    std::filesystem::path Runtime() const { return m_path / "run"; }
    std::filesystem::path Home() const { return m_path / "home"; }
    // Hands `path`, made by the test, to the session's account.
    void Own(std::filesystem::path const& path) const;
    // Writes, and hands to the session's account, the configuration of a
    // private bus `name` listening at Runtime() / `name`: a bus of the
    // session's alone, with no services started on demand, that the test
    // reaches too when the session runs as another account (anyone may
    // connect, send and own names). Returns the configuration's path.
    std::filesystem::path WriteBusConfiguration(std::string const& name) const;

    // What the compositor runs with: the test run's environment without its
    // own display, bus and desktop settings, and the session's runtime folder
    // and home.
    QProcessEnvironment CompositorEnvironment() const;
    // What a program of the session runs with, on top of `environment`: the
    // runtime folder and the Wayland display `waylandSocket` (a full path),
    // a Wayland session's type, the session's home, and no X display.
    QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment, std::string const& waylandSocket) const;
    // The installed `tree` as the session's account reaches it: the tree
    // itself, or a copy in the folder when the account may not reach into
    // the test's folders (a clone under root's home).
    std::filesystem::path Reachable(std::filesystem::path const& tree) const;
    // Starts `program` (a path) with `arguments` in `environment`, a program
    // environment of the session's, as the session's account.
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath) const;

private:
    // The leak checker's `options` (LSAN_OPTIONS) with its suppressions file
    // copied where the session's account reads it: a sanitizer build's
    // program reads the file itself as it ends, and fails when it cannot.
    QString ReachableSuppressions(QString const& options) const;

    std::optional<Account> m_user;
    std::filesystem::path m_path;
};
