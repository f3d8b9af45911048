// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/Desktop.h"
#include "e2e/gnome/GnomeSession.h"
#include "e2e/gnome/GnomeShellBus.h"

#include <QSize>

#include <filesystem>
#include <memory>

// A GNOME desktop of the test's own (GnomeSession), seen as a person sees
// it: windows as the shell lists them, pixels from the shell's screenshots,
// and the pointer and the keyboard of mutter's remote desktop. The shell
// draws no frames for a Wayland program: the toolkit draws its own, a title
// bar 30 pixels high and edges of 3, which this desktop takes off a window's
// frame for its client area.
class GnomeDesktop : public Desktop {
public:
    // Starts the session with a screen of `screen` pixels; logs go to `outputDir`.
    GnomeDesktop(GnomePrograms const& programs, QSize screen, std::filesystem::path const& outputDir);

    std::filesystem::path PlayerFolder() const override { return m_session->Folder().Home(); }
    std::filesystem::path Reachable(std::filesystem::path const& tree) override;
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath) override;
    std::string EntryClass(DesktopEntry const& entry) const override;
    bool PlacesWindowsAsAsked() const override { return false; }

    QRect Screen() override { return m_screen; }
    int Scale() const override { return 1; }
    std::vector<TopWindow> WindowsOf(pid_t pid) override;
    QImage Grab(QRect area) override;

    void Click(QPoint point) override;
    void Key(std::string const& keys) override;
    void Type(std::string const& text) override;

    void RequestClose(TopWindow const& window) override;
    void Focus(TopWindow const& window) override;
    bool HasFocus(TopWindow const& window) override;
    bool Minimise(TopWindow const& window) override;

private:
    // Runs `action` (JavaScript, with `window` the shell's window `id`) in the shell.
    QJsonValue OnWindow(std::uint64_t id, QString const& action);
    void Press(std::uint32_t keysym, bool pressed);
    void MovePointer(QPoint point);
    // Waits until a window's surface is what the pointer would reach at
    // `point`: a window the shell has just shown takes no pointer until
    // its first frame is on the screen.
    void WaitForSurfaceAt(QPoint point);
    // Waits until the shell shows the pointer at `point` with the left button `pressed` or not.
    void WaitForPointer(QPoint point, bool pressed);

    std::filesystem::path m_outputDir;
    QRect m_screen;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<GnomeSession> m_session;
    std::unique_ptr<GnomeShellBus> m_shell;
};
