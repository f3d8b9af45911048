// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/ChildProcess.h"

#include "e2e/EndToEndFailure.h"

#include <fstream>
#include <sstream>

#include <csignal>

#include <grp.h>
#include <unistd.h>

namespace {

// Runs programs for the tests through QProcess and makes sure that they end. The constructor puts
// the child in a process group of its own and remembers its number; Stop signals that whole group,
// and the destructor calls Stop, so leaving a scope by an exception ends the program too. RunToEnd
// builds on this for short commands. Stop waits this long after each of its two signals to a
// running program.
constexpr std::chrono::seconds GracePeriod(3);

QString Text(std::string const& text)
{
    return QString::fromStdString(text);
}

}

ChildProcess::ChildProcess(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment const& environment, std::string logPath, Output output, std::optional<Account> account)
    : m_logPath(std::move(logPath))
{
    QStringList argumentList;
    for (std::string const& argument : arguments)
        argumentList.append(Text(argument));
    m_process.setProgram(Text(program));
    m_process.setArguments(argumentList);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Merging sends both channels to the log. Otherwise standard output stays on the pipe, which
    // ReadLine needs.
    if (output == Output::ToLog) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(Text(m_logPath));
    } else {
        m_process.setStandardErrorFile(Text(m_logPath));
    }
    // This runs in the child between fork and exec. The groups and the group id must change before
    // the user id, because a process that has given up root may no longer change them.
    m_process.setChildProcessModifier([account] {
        setpgid(0, 0);
        // The log is open already; the program itself runs as the account,
        // or not at all.
        if (account && (setgroups(0, nullptr) != 0 || setgid(account->Gid) != 0 || setuid(account->Uid) != 0))
            _exit(127);
    });
    m_process.start();
    if (!m_process.waitForStarted())
        throw EndToEndFailure("cannot start " + program + ": " + m_process.errorString().toStdString());
    // Kept because processId() returns 0 once the program has ended, while Stop still needs the
    // group. The child leads the group, so its process id is the group's number.
    m_group = static_cast<pid_t>(m_process.processId());
}

ChildProcess::~ChildProcess()
{
    Stop();
}

std::string ChildProcess::Log() const
{
    std::ifstream file(m_logPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_process.canReadLine()) {
        // The time left is worked out anew in each round, so output arriving in pieces without a
        // line end cannot stretch the timeout.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !m_process.waitForReadyRead(static_cast<int>(left.count())))
            return "";
    }
    return m_process.readLine().trimmed().toStdString();
}

bool ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    // waitForFinished answers false for a program that had already ended.
    if (m_process.state() == QProcess::NotRunning)
        return true;
    // The result is ignored; the state read afterwards decides, also when the program ends just at
    // the timeout.
    m_process.waitForFinished(static_cast<int>(timeout.count()));
    return m_process.state() == QProcess::NotRunning;
}

bool ChildProcess::Succeeded() const
{
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

std::string ChildProcess::Ending() const
{
    if (m_process.exitStatus() == QProcess::CrashExit)
        return "a crash or a signal";
    return "status " + std::to_string(m_process.exitCode());
}

void ChildProcess::Stop()
{
    // A second call does nothing, as when the destructor follows an explicit Stop.
    if (m_group <= 0)
        return;
    if (m_process.state() != QProcess::NotRunning) {
        // A negative number makes kill address the process group instead of one process.
        kill(-m_group, SIGTERM);
        if (!Wait(GracePeriod)) {
            kill(-m_group, SIGKILL);
            Wait(GracePeriod);
        }
    }
    // What the program started may outlive it; while any of it runs, the
    // group's number is still ours. Once it is empty the number is not.
    if (kill(-m_group, 0) == 0)
        kill(-m_group, SIGKILL);
    m_group = 0;
}

QProcessEnvironment EnvironmentWith(std::vector<std::string> const& changes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (std::string const& change : changes) {
        // Only the first equals sign splits, so "A=b=c" sets A to "b=c".
        std::size_t const equals = change.find('=');
        if (equals == std::string::npos)
            environment.remove(Text(change));
        else
            environment.insert(Text(change.substr(0, equals)), Text(change.substr(equals + 1)));
    }
    return environment;
}

std::string RunToEnd(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment const& environment, std::string const& logPath, std::chrono::milliseconds timeout)
{
    ChildProcess command(program, arguments, environment, logPath);
    std::string commandLine = program;
    for (std::string const& argument : arguments)
        commandLine += " " + argument;
    // The exception destroys command, which stops the program that ran too long.
    if (!command.Wait(timeout))
        throw EndToEndFailure(commandLine + " did not finish within " + std::to_string(timeout.count()) + " ms");
    if (!command.Succeeded())
        throw EndToEndFailure(commandLine + " ended with " + command.Ending() + ": " + command.Log());
    return command.Log();
}
