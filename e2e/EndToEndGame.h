// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/BoardView.h"
#include "e2e/ChildProcess.h"
#include "e2e/Desktop.h"
#include "e2e/DesktopEntry.h"
#include "e2e/MosaicPicture.h"
#include "e2e/PlaySteps.h"

#include <filesystem>
#include <functional>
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
    // Starts the desktop the game is played on, with a screen of the given
    // size in logical pixels.
    std::function<std::unique_ptr<Desktop>(QSize screen)> StartDesktop;
    // The program's locale (LANG), and what the game window's title says
    // before the count in that locale's language.
    std::string Locale;
    std::string RemainingPrefix;
    // The player closes the game window with Ctrl+W and ends the program
    // with Ctrl+Q, in the game window, rather than with the windows' close
    // buttons.
    bool ClosesWithKeys = false;
};

// One whole game with the installed program on a desktop of the test's own,
// played as a person plays it: launched from its menu entry, worked with the
// pointer and the keyboard, judged by what the screen shows and by the
// windows the window system lists. Each step either does what it says or
// throws, saying what it saw instead.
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
    void StartDesktop();
    void WritePicture();
    void LaunchFromMenu();
    void SeeStartWindowKnownByItsEntry();
    void ClickPictureArea();
    void TypePicturePath();
    void SeePictureInStartWindow();
    void ChooseTileSize();
    void PressStart();
    void SeeGameWindowAsDialog();
    void ReadDealtBoard();
    void ClickBlockedStartWindow();
    void KeepKeyboardWithGameWindow();
    void BringMinimisedGameWindowBack();
    void SwapUntilCompletionMessage();
    void ConfirmCompletionMessage();
    void SeeAssembledPicture();
    void CloseGameWindow();
    void PressStartAgain();
    void DealAfterTheScaleDoubles();
    void CloseProgram();

    // Types `path` into the open file dialog and confirms it.
    void TypeIntoFileDialog(std::filesystem::path const& path);
    // Waits until the start window's picture area shows `picture`.
    void WaitForPictureShown(MosaicPicture const& picture);
    // Chooses entry `entry` of the tile-size box's list with the pointer.
    void ChooseTileSizeEntry(int entry);

    std::vector<TopWindow> ProgramWindows();
    // `window` as it is shown now: a compositor may still move a window it
    // has just shown.
    TopWindow Now(TopWindow const& window);
    std::optional<TopWindow> WindowTitled(std::string const& title, std::uint64_t other = 0);
    std::optional<TopWindow> GameWindow();
    // The count the game window's title shows.
    std::optional<int> Remaining();
    void WaitForRemaining(int remaining);
    void OpenGameWindow();
    // Presses `keys` in the game window once it has the keyboard.
    void KeyInGameWindow(std::string const& keys);
    // The logical pixels of `area` of the screen.
    QImage Grab(QRect area);
    // Waits until the board on the screen is a possible one with `misplaced`
    // cells (any number when nothing is given) and `framed` as its selection,
    // every logical pixel of it drawn sharp. `check` runs at every look and
    // throws when something else went wrong meanwhile.
    BoardView WaitForBoard(std::optional<int> misplaced, std::optional<Cell> framed, std::function<void()> const& check = {});
    // Puts the tile that belongs in `board`'s first misplaced cell home: the
    // cell holding it first, then that cell. Returns the new count.
    int SwapFirstHome(BoardView const& board, int remaining, std::function<void()> const& check = {});
    void ClickCell(Cell cell);
    // A point of the start window where a click reaches it, not the game window.
    QPoint StartWindowPointBesideGameWindow();
    void SaveScreen(std::string const& name, QRect area);

    EndToEndSetting m_setting;
    MosaicPicture m_picture;
    std::filesystem::path m_picturePath;
    std::optional<DesktopEntry> m_entry;
    // Declared in the order they start; destroyed the other way round, so the
    // program ends before the desktop does.
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<ChildProcess> m_program;
    TopWindow m_startWindow;
    TopWindow m_gameWindow;
    int m_dealt = 0;
    int m_remaining = 0;
};
