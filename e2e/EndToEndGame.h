// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/BoardView.h"
#include "e2e/ChildProcess.h"
#include "e2e/MosaicPicture.h"
#include "e2e/PlaySteps.h"
#include "e2e/VirtualScreen.h"
#include "e2e/XDoTool.h"
#include "e2e/XSession.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

// Where the game finds what it works with.
struct EndToEndSetting {
    // The prefix the program was installed under.
    std::filesystem::path InstalledTree;
    std::string AppId;
    // Receives the logs, the picture and the screenshots.
    std::filesystem::path OutputDir;
    std::string Xvfb;
    std::string XDoTool;
    // The program's locale (LANG), and what the game window's title says
    // before the count in that locale's language.
    std::string Locale;
    std::string RemainingPrefix;
};

// One whole game with the installed program on a virtual X screen, played as a
// person plays it: launched from its menu entry, worked with the mouse and
// the keyboard, judged by what the screen shows. Each step either does what it
// says or throws, saying what it saw instead.
class EndToEndGame {
public:
    explicit EndToEndGame(EndToEndSetting setting);

    using Step = PlayStep<EndToEndGame>;
    static std::span<Step const> Steps();

    // The program's own output so far, for a failure report.
    std::string ProgramLog() const;
    // The screen as it is now, for a failure report; nothing before it started.
    std::optional<QImage> GrabScreen();

private:
    void StartScreen();
    void WritePicture();
    void LaunchFromMenu();
    void ClickPictureArea();
    void TypePicturePath();
    void SeePictureInStartWindow();
    void ChooseTileSize();
    void PressStart();
    void ReadDealtBoard();
    void SwapUntilCompletionMessage();
    void ConfirmCompletionMessage();
    void SeeAssembledPicture();
    void CloseGameWindow();
    void PressStartAgain();
    void CloseProgram();

    std::vector<TopWindow> ProgramWindows();
    std::optional<TopWindow> WindowTitled(std::string const& title, WindowId other = 0);
    std::optional<TopWindow> GameWindow();
    // The count the game window's title shows.
    std::optional<int> Remaining();
    void WaitForRemaining(int remaining);
    void OpenGameWindow();
    // Waits until the board on the screen is a possible one with `misplaced`
    // cells (any number when nothing is given) and `framed` as its selection.
    BoardView WaitForBoard(std::optional<int> misplaced, std::optional<Cell> framed);
    void ClickCell(Cell cell);
    void SaveGameInProgress();

    EndToEndSetting m_setting;
    MosaicPicture m_picture;
    std::filesystem::path m_picturePath;
    // Declared in the order they start; destroyed the other way round, so the
    // program ends before the X server does.
    std::unique_ptr<VirtualScreen> m_screen;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<XDoTool> m_input;
    std::unique_ptr<ChildProcess> m_program;
    TopWindow m_startWindow;
    TopWindow m_gameWindow;
    int m_dealt = 0;
};
