// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/VirtualScreen.h"

#include "e2e/EndToEndFailure.h"

#include <chrono>

VirtualScreen::VirtualScreen(std::string const& xvfb, int width, int height, int depth, std::string const& logPath)
{
    std::string const screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // -displayfd 1: the server picks the first free display and writes its
    // number on its standard output once it accepts connections.
    m_server = std::make_unique<ChildProcess>(xvfb,
        std::vector<std::string> { "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset" },
        EnvironmentWith({}), logPath, ChildProcess::Output::ToTest);
    std::string const number = m_server->ReadLine(std::chrono::seconds(15));
    if (number.empty())
        throw EndToEndFailure("Xvfb did not start within 15 s: " + m_server->Log());
    m_display = ":" + number;
}
