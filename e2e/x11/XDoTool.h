// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QProcessEnvironment>

#include <functional>
#include <string>
#include <vector>

// The mouse and the keyboard of an X display, worked through the xdotool
// program as a person would work them.
class XDoTool {
public:
    XDoTool(std::string program, std::string const& display, std::string logPath);

    // Moves the pointer to `point` on the screen and clicks the left button.
    void Click(QPoint point);
    // Presses and releases keys named as xdotool names them ("Return", "ctrl+a").
    void Key(std::string const& keys);
    // Types `text` key by key into the window that has the keyboard focus.
    void Type(std::string const& text);
    // Asks the window manager to minimise `window`, as the frame's minimise
    // button does.
    void Minimise(unsigned long window);

    // Runs again and again while xdotool works, when set: a screen reader's
    // client is asked about every key before the program gets it, and must
    // answer meanwhile.
    std::function<void()> Meanwhile;

private:
    void Run(std::vector<std::string> const& arguments);

    std::string m_program;
    QProcessEnvironment m_environment;
    std::string m_logPath;
};
