#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program the test runs. Its standard output and error go to a log file, so
// a failure can show what the program said. Destroying the object ends the
// program if it is still running.
class ChildProcess {
public:
    // Starts `program` (a path, or a name looked up in PATH) with `arguments`
    // and exactly the variables of `environment` ("NAME=value"). Throws when it
    // cannot be started.
    ChildProcess(std::string const& program, std::vector<std::string> const& arguments,
        std::vector<std::string> const& environment, std::string logPath);
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    pid_t Pid() const { return m_pid; }
    std::string const& LogPath() const { return m_logPath; }
    std::string Log() const;

    // The exit status once the program has ended within `timeout` (128 plus the
    // signal's number when a signal ended it), else nothing.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    // Asks the program to end, and forces it after a grace period.
    void Stop();

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    std::string m_logPath;
};

// This process's environment with `changes` applied: "NAME=value" sets NAME,
// a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(std::vector<std::string> const& changes);

// Runs a short command to its end and returns its output; throws with that
// output when it fails or takes longer than `timeout`.
std::string RunToEnd(std::string const& program, std::vector<std::string> const& arguments,
    std::vector<std::string> const& environment, std::string const& logPath, std::chrono::milliseconds timeout);
