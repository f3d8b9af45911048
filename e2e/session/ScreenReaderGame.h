// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/PlaySteps.h"
#include "e2e/session/Accessible.h"
#include "e2e/session/DesktopSession.h"
#include "e2e/session/KeyboardRoute.h"
#include "e2e/session/ScreenReaderClient.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <string>

// Where the game and the session's programs are.
struct ScreenReaderSetting {
    // The prefix the program was installed under.
    std::string InstalledTree;
    // Receives the logs and the pictures.
    std::string OutputDir;
    SessionPrograms Programs;
};

// The installed game played as a blind player plays it, in a desktop session
// of its own under the openbox window manager and a Russian locale: keyboard
// only, guided by what the program tells a screen reader over the
// accessibility bus. Each step either does what it says or throws, saying what
// it saw instead.
//
// It is a game of X11 alone: besides what the screen reader hears, it checks
// what a window manager does with the program's windows (their frames, a
// minimised window brought back by Alt+Tab, which window a box belongs to),
// read from the properties openbox publishes on the X display, which a
// Wayland compositor has no counterpart of. So it is played not on a Desktop,
// which holds only what both window systems offer, but in a DesktopSession,
// its one way to the X display.
class ScreenReaderGame {
public:
    explicit ScreenReaderGame(ScreenReaderSetting setting);
    ~ScreenReaderGame();

    using Step = PlayStep<ScreenReaderGame>;
    static std::span<Step const> Steps();

    // The program's own output so far, for a failure report.
    std::string ProgramLog() const;
    // The screen as it is now, for a failure report; nothing before the
    // session started.
    std::optional<QImage> GrabScreen();

private:
    void StartSession();
    void LaunchGame();
    void FindStartWindow();
    void OpenDialogWithControlO();
    void TypeSmallPicturePath();
    void ChooseLargestTilesByKeys();
    void PressStartWithReturn();
    void SeeGameWindowFrame();
    void MinimiseGameAndComeBackWithAltTab();
    void PlayWholeGameByKeys();
    void CloseCompletionBox();
    void CloseGameWithAltF4();
    void SeeErrorBoxOwnedByStartWindow();
    void OpenLargePictureWithPressAction();
    void ChooseSmallerTilesByKeys();
    void SeeLargerBoardWhollyOnScreen();
    void CloseProgramWithAltF4();

    // Waits for the file dialog, then types `path` and presses Return.
    void AnswerFileDialog(std::string const& path);
    void WaitForStartButtonFocused();
    // The newest event of `type` since event number `since` whose source
    // `match` accepts, once it has come.
    Accessible WaitForEvent(std::string const& type, std::size_t since, std::function<bool(Accessible const&)> const& match,
        std::string const& awaited);
    Accessible WaitForGameWindow();
    BoardReading ReadBoard();
    // The program's managed X window titled `title`, or with a title starting
    // with it when `prefix` holds.
    ManagedWindow WindowTitled(std::string const& title, bool prefix = false);

    ScreenReaderSetting m_setting;
    std::string m_smallPicture;
    std::string m_largePicture;
    // Declared in the order they start; destroyed the other way round.
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<ScreenReaderClient> m_reader;
    std::unique_ptr<ChildProcess> m_game;
    Accessible m_application;
    Accessible m_startWindow;
    Accessible m_gameWindow;
    Accessible m_board;
    ManagedWindow m_firstGameWindow;
};
