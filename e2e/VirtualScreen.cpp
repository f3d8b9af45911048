#include "VirtualScreen.h"

#include "EndToEndFailure.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int StartTimeoutMilliseconds = 15000;

// Reads the display number the server writes to `fd` once it accepts
// connections; empty when it ends or stays silent.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd ready { fd, POLLIN, 0 };
    while (poll(&ready, 1, StartTimeoutMilliseconds) > 0) {
        char digit = 0;
        if (read(fd, &digit, 1) != 1 || digit == '\n')
            break;
        number += digit;
    }
    return number;
}

}

VirtualScreen::VirtualScreen(std::string const& xvfb, int width, int height, int depth, std::string const& logPath)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw EndToEndFailure(std::string("cannot make a pipe: ") + std::strerror(errno));
    // Only the write end goes to the server; it reports the display there.
    fcntl(report[1], F_SETFD, 0);
    std::string const screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    try {
        m_server = std::make_unique<ChildProcess>(xvfb,
            std::vector<std::string> { "-displayfd", std::to_string(report[1]), "-screen", "0", screen, "-nolisten", "tcp",
                "-noreset" },
            EnvironmentWith({}), logPath);
    } catch (...) {
        close(report[0]);
        close(report[1]);
        throw;
    }
    close(report[1]);
    std::string const number = ReadDisplayNumber(report[0]);
    close(report[0]);
    if (number.empty())
        throw EndToEndFailure("Xvfb did not start within 15 s: " + m_server->Log());
    m_display = ":" + number;
}
