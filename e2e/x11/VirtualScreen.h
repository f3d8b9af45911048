// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/ChildProcess.h"

#include <memory>
#include <string>

// An X server of the test's own (Xvfb) with one screen, on the first free
// display number, so that several runs can share a machine. It is ready once
// constructed and ends when destroyed.
class VirtualScreen {
public:
    VirtualScreen(std::string const& xvfb, int width, int height, int depth, std::string const& logPath);

    // ":N", the value for DISPLAY.
    std::string const& Display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};
