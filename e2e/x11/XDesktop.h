// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/Desktop.h"
#include "e2e/x11/VirtualScreen.h"
#include "e2e/x11/XDoTool.h"
#include "e2e/x11/XSession.h"

#include <QSize>

#include <filesystem>
#include <memory>

// The programs an X desktop of the test's own is worked with.
struct XPrograms {
    std::string Xvfb;
    std::string XDoTool;
};

// An X screen of the test's own (Xvfb) with no window manager, worked with
// xdotool: the test does what a window manager would. A program placed on it
// opens where it asks to.
class XDesktop : public Desktop {
public:
    // Starts the screen; logs go to `outputDir`. Throws EndToEndFailure when
    // it will not start.
    XDesktop(XPrograms const& programs, QSize screen, std::filesystem::path const& outputDir);

    std::filesystem::path PlayerFolder() const override { return m_outputDir; }
    std::filesystem::path Reachable(std::filesystem::path const& tree) override { return tree; }
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath) override;
    std::string EntryClass(DesktopEntry const& entry) const override;
    bool PlacesWindowsAsAsked() const override { return true; }

    QRect Screen() override;
    int Scale() const override { return 1; }
    std::vector<TopWindow> WindowsOf(pid_t pid) override;
    QImage Grab(QRect area) override;

    void Click(QPoint point) override;
    void Key(std::string const& keys) override;
    void Type(std::string const& text) override;

    void RequestClose(TopWindow const& window) override;
    void Focus(TopWindow const& window) override;
    bool HasFocus(TopWindow const& window) override;
    bool Minimises() const override { return false; }
    void Minimise(TopWindow const& window) override;

private:
    std::filesystem::path m_outputDir;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<VirtualScreen> m_screen;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<XDoTool> m_input;
};
