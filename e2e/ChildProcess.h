// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A user account a program runs as instead of the test's own.
struct Account {
    uid_t Uid = 0;
    gid_t Gid = 0;
};

// A program the test runs. What it writes goes to a log file, so a failure can
// show what the program said. Destroying the object ends the program if it is
// still running: asked first and forced after a grace period, so that an X
// server can remove its lock files. The program runs in a process group of its
// own, and ending it ends whatever it started too (a bus daemon's services).
class ChildProcess {
public:
    // Where the program's standard output goes; standard error always goes to the log.
    enum class Output {
        ToLog,  // into the log with standard error
        ToTest, // to the test, which reads it with ReadLine
    };

    // Starts `program` (a path) with `arguments` in `environment`, its standard
    // input empty, as `account` when one is given (which takes a test run by
    // root). Throws when it cannot be started.
    ChildProcess(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment const& environment, std::string logPath, Output output = Output::ToLog,
        std::optional<Account> account = std::nullopt);
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    pid_t Pid() const { return static_cast<pid_t>(m_process.processId()); }
    std::string Log() const;

    // The next line of standard output without its line end, once the program
    // has written it within `timeout`; empty when it ends or stays silent.
    std::string ReadLine(std::chrono::milliseconds timeout);

    // Whether the program has ended, waiting for it at most `timeout`.
    bool Wait(std::chrono::milliseconds timeout);
    // Once it has ended: whether with status 0, and in words how it ended.
    bool Succeeded() const;
    std::string Ending() const;

    // Asks the program and what it started to end, and forces them after a
    // grace period.
    void Stop();

private:
    QProcess m_process;
    std::string m_logPath;
    // The program's process group, which it leads; 0 once stopped.
    pid_t m_group = 0;
};

// This process's environment with `changes` applied: "NAME=value" sets NAME,
// a bare "NAME" removes it.
QProcessEnvironment EnvironmentWith(std::vector<std::string> const& changes);

// Runs a short command to its end and returns its output; throws with that
// output when it fails or takes longer than `timeout`.
std::string RunToEnd(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment const& environment, std::string const& logPath, std::chrono::milliseconds timeout);
