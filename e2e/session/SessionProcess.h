#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// One program of the test's desktop session, started with the session's
// environment. Its standard error (and its standard output, unless the caller
// reads it) goes to a log file. It runs in a process group of its own, so that
// ending it also ends whatever it started (a bus daemon's services, the
// accessibility registry); destroying the object ends the group if the program
// is still running.
class SessionProcess {
public:
    enum class Output { ToLog, ToCaller };

    // Throws EndToEndFailure when the program cannot be started.
    SessionProcess(QString const& program, QStringList const& arguments, QProcessEnvironment const& environment,
        QString const& logPath, Output output = Output::ToLog);
    ~SessionProcess();
    SessionProcess(SessionProcess const&) = delete;
    SessionProcess& operator=(SessionProcess const&) = delete;

    qint64 Pid() const;
    // The first line the program writes to its standard output, without the
    // line break, once it has written it within `timeout` (Output::ToCaller).
    std::string FirstLine(std::chrono::milliseconds timeout);
    // The exit code once the program has ended within `timeout`; -1 when a
    // signal ended it.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Asks the group to end, and forces it after a grace period.
    void Stop();
    std::string Log() const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_logPath;
    qint64 m_group = 0;
};
