// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/Desktop.h"
#include "e2e/kwin/FakeInput.h"
#include "e2e/kwin/KWinScreenshots.h"
#include "e2e/kwin/KWinScripts.h"
#include "e2e/kwin/KWinSession.h"

#include <QSize>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// A KWin desktop of the test's own (KWinSession), seen as a person sees it:
// windows as KWin's scripts list them, pixels from KWin's screenshots, and a
// pointer and a keyboard of the test's own (fake input) on its seat before
// any program starts. KWin places every window itself and draws its frame.
class KWinDesktop : public Desktop {
public:
    // Starts the session with a screen of `screen` pixels; logs go to
    // `outputDir`. Throws EndToEndFailure when it will not start.
    KWinDesktop(KWinPrograms const& programs, QSize screen, std::filesystem::path const& outputDir);

    std::filesystem::path PlayerFolder() const override { return m_session->Folder().Home(); }
    std::filesystem::path Reachable(std::filesystem::path const& tree) override;
    std::unique_ptr<ChildProcess> Launch(std::string const& program, std::vector<std::string> const& arguments,
        QProcessEnvironment environment, std::string const& logPath) override;
    std::string EntryClass(DesktopEntry const& entry) const override;
    bool PlacesWindowsAsAsked() const override { return false; }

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
    bool Minimise(TopWindow const& window) override;

private:
    // Runs `body` with `window` as the script's `window` (null when KWin no
    // longer has it), and returns what it reports.
    QJsonValue RunOn(TopWindow const& window, std::string const& body);

    std::filesystem::path m_outputDir;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<KWinSession> m_session;
    std::unique_ptr<FakeInput> m_input;
    std::unique_ptr<KWinScripts> m_scripts;
    std::unique_ptr<KWinScreenshots> m_screenshots;
    QRect m_screen;
    // KWin names a window by a UUID; a TopWindow by a number.
    std::map<std::string, std::uint64_t> m_ids;
};
