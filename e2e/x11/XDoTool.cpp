// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/XDoTool.h"

#include "e2e/ChildProcess.h"
#include "e2e/EndToEndFailure.h"

#include <chrono>

namespace {

// Turns each mouse or keyboard action into one run of the xdotool program on the given display and
// waits up to this long for it to end. Run is the single path for them all, and it throws when the
// program fails or takes too long while Meanwhile is set.
constexpr std::chrono::seconds Patience(10);

}

XDoTool::XDoTool(std::string program, std::string const& display, std::string logPath)
    : m_program(std::move(program))
    , m_environment(EnvironmentWith({ "DISPLAY=" + display }))
    , m_logPath(std::move(logPath))
{
}

void XDoTool::Click(QPoint point)
{
    // One command, so the press lands where the pointer has just been moved.
    Run({ "mousemove", std::to_string(point.x()), std::to_string(point.y()), "click", "1" });
}

void XDoTool::Key(std::string const& keys)
{
    Run({ "key", keys });
}

void XDoTool::Type(std::string const& text)
{
    Run({ "type", "--delay", "5", text });
}

void XDoTool::Minimise(unsigned long window)
{
    Run({ "windowminimize", std::to_string(window) });
}

void XDoTool::Run(std::vector<std::string> const& arguments)
{
    if (!Meanwhile) {
        RunToEnd(m_program, arguments, m_environment, m_logPath, Patience);
        return;
    }
    ChildProcess xdotool(m_program, arguments, m_environment, m_logPath);
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    // Wait(0) only polls, and Meanwhile is called back to back without a sleep, so the callback
    // sets the pace. It must return promptly, as the deadline is checked only between calls.
    while (!xdotool.Wait(std::chrono::milliseconds(0)) && std::chrono::steady_clock::now() < deadline)
        Meanwhile();
    if (!xdotool.Wait(std::chrono::milliseconds(0)) || !xdotool.Succeeded())
        throw EndToEndFailure("xdotool " + arguments.front() + " did not succeed: " + xdotool.Log());
}
