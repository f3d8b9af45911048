// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/Desktop.h"
#include "e2e/wayland/SwaySession.h"
#include "e2e/wayland/VirtualInput.h"

#include <QJsonObject>
#include <QSize>

#include <filesystem>
#include <memory>

// The programs a Wayland desktop of the test's own is made and seen with.
struct WaylandPrograms {
    std::string Sway;
    // Takes screenshots through the compositor.
    std::string Grim;
};

// A Wayland desktop of the test's own (SwaySession), seen as a person sees it:
// windows from the compositor's window tree, pixels from screenshots the
// compositor takes (grim), and a pointer and a keyboard of the test's own
// plugged into its seat before any program starts. The compositor places
// every window itself: sway tiles a main window and floats a dialog, centred,
// above it.
class WaylandDesktop : public Desktop {
public:
    // Starts the session with a screen of `screen` logical pixels at `scale`;
    // logs go to `outputDir`. Throws EndToEndFailure when it will not start.
    WaylandDesktop(WaylandPrograms programs, QSize screen, int scale, std::filesystem::path const& outputDir);

    std::filesystem::path PlayerFolder() const override { return m_session->Folder().Home(); }
    std::filesystem::path Reachable(std::filesystem::path const& tree) override;
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath) override;
    std::string EntryClass(DesktopEntry const& entry) const override;
    bool PlacesWindowsAsAsked() const override { return false; }

    QRect Screen() override;
    int Scale() const override { return m_scale; }
    bool ScaleCanChange() const override { return true; }
    void SetScale(int scale) override;
    std::vector<TopWindow> WindowsOf(pid_t pid) override;
    QImage Grab(QRect area) override;

    void Click(QPoint point) override;
    void Key(std::string const& keys) override;
    void Type(std::string const& text) override;

    void RequestClose(TopWindow const& window) override;
    void Focus(TopWindow const& window) override;
    bool HasFocus(TopWindow const& window) override;

private:
    // Waits until the seat lists a pointer and a keyboard, so that a program
    // started afterwards finds both.
    void WaitForInputDevices();
    // The window tree's node of container `id`; empty when it is gone.
    QJsonObject Node(std::uint64_t id);

    WaylandPrograms m_programs;
    int m_scale;
    std::filesystem::path m_outputDir;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<SwaySession> m_session;
    std::unique_ptr<VirtualInput> m_input;
    QRect m_screen;
};
