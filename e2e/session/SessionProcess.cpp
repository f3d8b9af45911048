/*
 * Runs a program in a process group of its own, so that ending it also ends what it started there.
 * The constructor either has the program running or throws, with standard error going to the log
 * file. Standard output goes there too or stays readable through FirstLine. Stop, which the
 * destructor calls as well, ends the group and clears m_group, so a second call does nothing.
 */
#include "SessionProcess.h"

#include "EndToEndFailure.h"

#include <QFile>

#include <csignal>

#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds Grace(3000);

}

SessionProcess::SessionProcess(QString const& program, QStringList const& arguments,
    QProcessEnvironment const& environment, QString const& logPath, Output output)
    : m_process(std::make_unique<QProcess>())
    , m_logPath(logPath)
{
    m_process->setProcessEnvironment(environment);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(logPath);
    if (output == Output::ToLog)
        m_process->setStandardOutputFile(logPath, QIODevice::Append);
    // Runs in the child before the program does: the child leads a new group whose number is its
    // own pid, which is why processId() serves as m_group below.
    m_process->setChildProcessModifier([] { setpgid(0, 0); });
    m_process->start(program, arguments);
    if (!m_process->waitForStarted())
        throw EndToEndFailure("cannot start " + program.toStdString() + ": " + m_process->errorString().toStdString());
    m_group = m_process->processId();
}

SessionProcess::~SessionProcess()
{
    Stop();
}

qint64 SessionProcess::Pid() const
{
    return m_group;
}

std::string SessionProcess::FirstLine(std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_process->canReadLine() && std::chrono::steady_clock::now() < deadline) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // At least 1 ms, because the remaining time may have dropped to 0 or below, and Qt takes
        // -1 as waiting without limit.
        if (!m_process->waitForReadyRead(static_cast<int>(std::max<long long>(1, left.count()))))
            break;
    }
    if (!m_process->canReadLine())
        throw EndToEndFailure(m_process->program().toStdString() + " said nothing within "
            + std::to_string(timeout.count()) + " ms: " + Log());
    return m_process->readLine().trimmed().toStdString();
}

std::optional<int> SessionProcess::Wait(std::chrono::milliseconds timeout)
{
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    // A crash gives -1, while nullopt means still running after the timeout.
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

void SessionProcess::Stop()
{
    if (m_group <= 0)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        kill(static_cast<pid_t>(-m_group), SIGTERM);
        if (!m_process->waitForFinished(static_cast<int>(Grace.count())))
            kill(static_cast<pid_t>(-m_group), SIGKILL);
        m_process->waitForFinished(static_cast<int>(Grace.count()));
    }
    // What the program started may outlive it; while any of it runs, the
    // group's number is still ours.
    if (kill(static_cast<pid_t>(-m_group), 0) == 0)
        kill(static_cast<pid_t>(-m_group), SIGKILL);
    m_group = 0;
}

std::string SessionProcess::Log() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return log.readAll().toStdString();
}
