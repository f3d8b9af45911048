#include "ChildProcess.h"

#include "EndToEndFailure.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<char*> CStrings(std::vector<std::string> const& strings)
{
    std::vector<char*> pointers;
    for (std::string const& text : strings)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int StatusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}

ChildProcess::ChildProcess(std::string const& program, std::vector<std::string> const& arguments,
    std::vector<std::string> const& environment, std::string logPath)
    : m_logPath(std::move(logPath))
{
    int const log = open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0)
        throw EndToEndFailure("cannot write " + m_logPath + ": " + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);

    std::vector<std::string> argv { program };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int const error = posix_spawnp(&m_pid, program.c_str(), &actions, nullptr, CStrings(argv).data(),
        CStrings(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    close(log);
    if (error != 0)
        throw EndToEndFailure("cannot start " + program + ": " + std::strerror(error));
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

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status) {
        int waitStatus = 0;
        pid_t const ended = waitpid(m_pid, &waitStatus, WNOHANG);
        if (ended == m_pid)
            m_status = StatusOf(waitStatus);
        else if (ended < 0 && errno != EINTR)
            m_status = 127;
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

void ChildProcess::Stop()
{
    if (m_pid <= 0 || m_status)
        return;
    kill(m_pid, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
        kill(m_pid, SIGKILL);
        Wait(std::chrono::seconds(3));
    }
}

std::vector<std::string> EnvironmentWith(std::vector<std::string> const& changes)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    for (std::string const& change : changes) {
        std::string const name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](std::string const& variable) {
            return variable.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

std::string RunToEnd(std::string const& program, std::vector<std::string> const& arguments,
    std::vector<std::string> const& environment, std::string const& logPath, std::chrono::milliseconds timeout)
{
    ChildProcess command(program, arguments, environment, logPath);
    std::optional<int> const status = command.Wait(timeout);
    std::string commandLine = program;
    for (std::string const& argument : arguments)
        commandLine += " " + argument;
    if (!status)
        throw EndToEndFailure(commandLine + " did not finish within " + std::to_string(timeout.count()) + " ms");
    if (*status != 0)
        throw EndToEndFailure(commandLine + " failed with status " + std::to_string(*status) + ": " + command.Log());
    return command.Log();
}
