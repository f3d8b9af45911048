// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/EndToEndGame.h"

#include "e2e/CellText.h"
#include "e2e/DesktopEntry.h"
#include "e2e/EndToEndFailure.h"

#include "ui/StartFormLayout.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine and a sanitizer build; a step that works
// takes a fraction of it.
constexpr auto Patience = 20s;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int ScreenDepth = 24;

// The picture gives a 6 x 4 board with the tile-size box's second entry, 32x32.
// The initial tile size, 64, would give 3 x 2, so the board shows the choice.
constexpr int TileSize = 32;
constexpr int TileSizeEntry = 1;
constexpr int TileSizeEntries = 4;
constexpr int BoardCols = 6;
constexpr int BoardRows = 4;

// The start window's controls, relative to its client area.
constexpr QRect PictureArea = StartFormLayout::SelectedImage.translated(StartFormLayout::Panel1.topLeft());
constexpr QPoint StartButton = StartFormLayout::StartBtn.center();
constexpr QPoint TileSizeArrow(StartFormLayout::TileSizeCmbBox.x() + StartFormLayout::TileSizeCmbBox.width() - 8,
    StartFormLayout::TileSizeCmbBox.center().y());

// Polls `probe` until it yields a value and returns that value. `probe` notes
// what it saw in its argument, which the failure reports once Patience has run
// out.
template <typename Probe>
auto WaitFor(std::string const& awaited, Probe probe)
{
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    std::string seen;
    for (;;) {
        if (auto result = probe(seen))
            return *result;
        if (std::chrono::steady_clock::now() >= deadline) {
            throw EndToEndFailure("waited " + std::to_string(Patience.count()) + " s for " + awaited
                + (seen.empty() ? "" : "; last seen: " + seen));
        }
        std::this_thread::sleep_for(25ms);
    }
}

std::string Describe(std::vector<TopWindow> const& windows)
{
    std::string text = windows.empty() ? "no window" : "";
    for (TopWindow const& window : windows) {
        text += (text.empty() ? "" : ", ") + std::string(window.Popup ? "pop-up" : "window") + " \"" + window.Title + "\" at "
            + std::to_string(window.Geometry.x()) + "," + std::to_string(window.Geometry.y()) + " size "
            + std::to_string(window.Geometry.width()) + "x" + std::to_string(window.Geometry.height());
    }
    return text;
}

}

EndToEndGame::EndToEndGame(EndToEndSetting setting)
    : m_setting(std::move(setting))
    , m_picture(BoardCols, BoardRows, TileSize)
{
}

std::span<EndToEndGame::Step const> EndToEndGame::Steps()
{
    static Step const steps[] = {
        { "start a 1024 x 768 x 24 virtual screen", &EndToEndGame::StartScreen },
        { "write a JPEG picture of coloured tiles", &EndToEndGame::WritePicture },
        { "launch the program from its menu entry", &EndToEndGame::LaunchFromMenu },
        { "click the picture area", &EndToEndGame::ClickPictureArea },
        { "type the picture's path into the file dialog", &EndToEndGame::TypePicturePath },
        { "see the picture in the start window", &EndToEndGame::SeePictureInStartWindow },
        { "choose 32x32 in the tile-size box", &EndToEndGame::ChooseTileSize },
        { "press Start", &EndToEndGame::PressStart },
        { "read the dealt board from the screen", &EndToEndGame::ReadDealtBoard },
        { "swap cells until the completion message comes", &EndToEndGame::SwapUntilCompletionMessage },
        { "confirm the completion message", &EndToEndGame::ConfirmCompletionMessage },
        { "see the assembled picture", &EndToEndGame::SeeAssembledPicture },
        { "close the game window", &EndToEndGame::CloseGameWindow },
        { "press Start again for a new board", &EndToEndGame::PressStartAgain },
        { "close the program", &EndToEndGame::CloseProgram },
    };
    return steps;
}

std::string EndToEndGame::ProgramLog() const
{
    return m_program ? m_program->Log() : "";
}

std::optional<QImage> EndToEndGame::GrabScreen()
{
    return m_x ? std::optional(m_x->GrabScreen()) : std::nullopt;
}

void EndToEndGame::StartScreen()
{
    m_screen = std::make_unique<VirtualScreen>(m_setting.Xvfb, ScreenWidth, ScreenHeight, ScreenDepth,
        (m_setting.OutputDir / "xvfb.log").string());
    m_x = std::make_unique<XSession>(m_screen->Display());
    m_input = std::make_unique<XDoTool>(m_setting.XDoTool, m_screen->Display(), (m_setting.OutputDir / "xdotool.log").string());
}

void EndToEndGame::WritePicture()
{
    m_picturePath = m_setting.OutputDir / "mosaic.jpg";
    m_picture.WriteJpeg(m_picturePath.string());
}

void EndToEndGame::LaunchFromMenu()
{
    // Where the program is installed: games, where Debian puts games.
    std::filesystem::path const bin = m_setting.InstalledTree / "games";
    std::vector<std::string> command
        = DesktopEntryCommand((m_setting.InstalledTree / "share/applications" / (m_setting.AppId + ".desktop")).string());
    // The menu finds the command on PATH, where that directory is.
    std::filesystem::path const program
        = command.front().find('/') == std::string::npos ? bin / command.front() : std::filesystem::path(command.front());
    if (!std::filesystem::exists(program))
        throw EndToEndFailure("the menu entry runs " + command.front() + ", which is not installed in " + bin.string());
    command.erase(command.begin());

    std::filesystem::path const runtime = m_setting.OutputDir / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // A desktop session's environment: this screen, the game's locale, and
    // nothing of the test run's own (headless platform, scaling, language)
    // that would change what is shown.
    // No session bus: without an address the bus library would start one of
    // its own (dbus-launch), which outlives the test.
    QProcessEnvironment const environment = EnvironmentWith({ "DISPLAY=" + m_screen->Display(), "WAYLAND_DISPLAY",
        "LANG=" + m_setting.Locale, "LC_ALL", "LC_MESSAGES", "LANGUAGE", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
        "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
        "XDG_RUNTIME_DIR=" + runtime.string(), "PATH=" + bin.string() + ":/usr/bin:/bin",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime / "no-session-bus").string() });
    m_program = std::make_unique<ChildProcess>(program.string(), command, environment,
        (m_setting.OutputDir / "program.log").string());

    m_startWindow = WaitFor("the start window \"Morvane\" to show", [&](std::string& seen) {
        if (m_program->Wait(0ms))
            throw EndToEndFailure("the program ended with " + m_program->Ending());
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 1 && windows.front().Title == "Morvane" ? std::optional(windows.front()) : std::nullopt;
    });
}

void EndToEndGame::ClickPictureArea()
{
    m_input->Click(m_startWindow.Geometry.topLeft() + PictureArea.center());
    WaitFor("the file dialog to open", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 2 && !windows.back().Popup ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::TypePicturePath()
{
    TopWindow const dialog = ProgramWindows().back();
    m_x->Focus(dialog.Id);
    WaitFor("the file dialog to take the keyboard", [&](std::string&) {
        return m_x->HasFocus(dialog.Id) ? std::optional(true) : std::nullopt;
    });
    m_input->Type(m_picturePath.string());
    m_input->Key("Return");
    WaitFor("the file dialog to close", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        bool const closed = std::none_of(windows.begin(), windows.end(), [&](TopWindow const& window) {
            return window.Id == dialog.Id;
        });
        return closed ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::SeePictureInStartWindow()
{
    // The picture is stretched over the whole area; the middle of each tile
    // keeps its colour whatever the scaling's smoothing.
    WaitFor("the picture to show in the start window", [&](std::string& seen) -> std::optional<bool> {
        QImage const area = m_x->Grab(PictureArea.translated(m_startWindow.Geometry.topLeft()));
        for (int col = 0; col < BoardCols; ++col) {
            for (int row = 0; row < BoardRows; ++row) {
                QPoint const middle((2 * col + 1) * area.width() / (2 * BoardCols), (2 * row + 1) * area.height() / (2 * BoardRows));
                if (m_picture.HomeOf(area.pixel(middle)) != Cell { col, row }) {
                    seen = "tile " + CellText({ col, row }) + " is not where it belongs";
                    return std::nullopt;
                }
            }
        }
        return true;
    });
}

void EndToEndGame::ChooseTileSize()
{
    m_input->Click(m_startWindow.Geometry.topLeft() + TileSizeArrow);
    TopWindow const list = WaitFor("the tile-size list to drop down", [&](std::string& seen) {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return !windows.empty() && windows.back().Popup ? std::optional(windows.back()) : std::nullopt;
    });
    QRect const entries = list.Geometry;
    m_input->Click({ entries.center().x(), entries.top() + (2 * TileSizeEntry + 1) * entries.height() / (2 * TileSizeEntries) });
    WaitFor("the tile-size list to close", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 1 ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::PressStart()
{
    m_input->Click(m_startWindow.Geometry.topLeft() + StartButton);
    OpenGameWindow();
}

void EndToEndGame::OpenGameWindow()
{
    std::string const awaited = "the game window to open with the title \"" + m_setting.RemainingPrefix + "N\"";
    m_gameWindow = WaitFor(awaited, [&](std::string& seen) {
        seen = Describe(ProgramWindows());
        return GameWindow();
    });
    m_dealt = *Remaining();
    QSize const board(BoardCols * TileSize, BoardRows * TileSize);
    if (m_gameWindow.Geometry.size() != board) {
        throw EndToEndFailure("the game window's client area is " + std::to_string(m_gameWindow.Geometry.width()) + "x"
            + std::to_string(m_gameWindow.Geometry.height()) + ", not the board's " + std::to_string(board.width()) + "x"
            + std::to_string(board.height()));
    }
}

void EndToEndGame::ReadDealtBoard()
{
    QPoint const centred((ScreenWidth - BoardCols * TileSize) / 2, (ScreenHeight - BoardRows * TileSize) / 2);
    if (m_gameWindow.Geometry.topLeft() != centred)
        throw EndToEndFailure("the first game window is not centred on the screen");
    WaitForBoard(m_dealt, std::nullopt);
}

void EndToEndGame::SwapUntilCompletionMessage()
{
    BoardView board = WaitForBoard(m_dealt, std::nullopt);
    bool pictured = false;
    for (int remaining = m_dealt; remaining > 0;) {
        // The cell holding a misplaced cell's tile is chosen first and that
        // cell second, which puts the tile home. So no cell is ever clicked
        // twice in a row: a quick second click there would be a double click,
        // which chooses nothing.
        Cell const home = *board.FirstMisplaced();
        Cell const holder = *board.Holder(home);
        ClickCell(holder);
        WaitForBoard(remaining, holder);
        if (!pictured && remaining <= m_dealt / 2) {
            SaveGameInProgress();
            pictured = true;
        }
        ClickCell(home);
        remaining -= board.At(home).Home == holder ? 2 : 1;
        if (remaining > 0) {
            WaitForRemaining(remaining);
            board = WaitForBoard(remaining, std::nullopt);
        }
    }
    WaitFor("the completion message box to appear", [&](std::string& seen) {
        seen = Describe(ProgramWindows());
        return WindowTitled("Morvane", m_startWindow.Id);
    });
    if (Remaining() != 0)
        throw EndToEndFailure(
            "the game window's title was not \"" + m_setting.RemainingPrefix + "0\" beside the completion message");
}

void EndToEndGame::ConfirmCompletionMessage()
{
    TopWindow const box = *WindowTitled("Morvane", m_startWindow.Id);
    m_x->Focus(box.Id);
    WaitFor("the message box to take the keyboard", [&](std::string&) {
        return m_x->HasFocus(box.Id) ? std::optional(true) : std::nullopt;
    });
    m_input->Key("Return");
    WaitFor("the message box to close", [&](std::string& seen) -> std::optional<bool> {
        seen = Describe(ProgramWindows());
        return WindowTitled("Morvane", m_startWindow.Id) ? std::nullopt : std::optional(true);
    });
}

void EndToEndGame::SeeAssembledPicture()
{
    WaitForBoard(0, std::nullopt);
    if (Remaining() != 0)
        throw EndToEndFailure(
            "the game window's title is not \"" + m_setting.RemainingPrefix + "0\" once the picture is assembled");
}

void EndToEndGame::CloseGameWindow()
{
    m_x->RequestClose(m_gameWindow.Id);
    WaitFor("the game window to close back to the start window", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 1 && windows.front().Id == m_startWindow.Id ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::PressStartAgain()
{
    PressStart();
    if (m_dealt == 0)
        throw EndToEndFailure("the new game window counts no misplaced cell: no new board was dealt");
    WaitForBoard(m_dealt, std::nullopt);
}

void EndToEndGame::CloseProgram()
{
    CloseGameWindow();
    m_x->RequestClose(m_startWindow.Id);
    if (!m_program->Wait(Patience))
        throw EndToEndFailure("the program did not end when its start window was closed");
    if (!m_program->Succeeded())
        throw EndToEndFailure("the program ended with " + m_program->Ending());
}

std::vector<TopWindow> EndToEndGame::ProgramWindows()
{
    return m_x->WindowsOf(m_program->Pid());
}

std::optional<TopWindow> EndToEndGame::WindowTitled(std::string const& title, WindowId other)
{
    for (TopWindow const& window : ProgramWindows()) {
        if (!window.Popup && window.Title == title && window.Id != other)
            return window;
    }
    return std::nullopt;
}

std::optional<TopWindow> EndToEndGame::GameWindow()
{
    for (TopWindow const& window : ProgramWindows()) {
        std::string const& title = window.Title;
        if (title.starts_with(m_setting.RemainingPrefix) && title.size() > m_setting.RemainingPrefix.size()
            && title.find_first_not_of("0123456789", m_setting.RemainingPrefix.size()) == std::string::npos)
            return window;
    }
    return std::nullopt;
}

std::optional<int> EndToEndGame::Remaining()
{
    std::optional<TopWindow> const window = GameWindow();
    return window ? std::optional(std::stoi(window->Title.substr(m_setting.RemainingPrefix.size()))) : std::nullopt;
}

void EndToEndGame::WaitForRemaining(int remaining)
{
    std::string const awaited = "the title to read \"" + m_setting.RemainingPrefix + std::to_string(remaining) + "\"";
    WaitFor(awaited, [&](std::string& seen) -> std::optional<bool> {
        std::optional<TopWindow> const window = GameWindow();
        seen = window ? "\"" + window->Title + "\"" : Describe(ProgramWindows());
        return Remaining() == remaining ? std::optional(true) : std::nullopt;
    });
}

BoardView EndToEndGame::WaitForBoard(std::optional<int> misplaced, std::optional<Cell> framed)
{
    std::string const awaited = "the board to show " + (misplaced ? std::to_string(*misplaced) : std::string("any number of"))
        + " misplaced cells and " + (framed ? "cell " + CellText(*framed) : std::string("no cell")) + " framed";
    return WaitFor(awaited, [&](std::string& seen) -> std::optional<BoardView> {
        BoardView board(m_x->Grab(m_gameWindow.Geometry), m_picture, BoardCols, BoardRows);
        seen = board.Inconsistency();
        if (!seen.empty())
            return std::nullopt;
        seen = std::to_string(board.Misplaced()) + " misplaced cells, "
            + (board.FramedCell() ? "cell " + CellText(*board.FramedCell()) : std::string("no cell")) + " framed";
        if ((misplaced && board.Misplaced() != *misplaced) || board.FramedCell() != framed)
            return std::nullopt;
        return board;
    });
}

void EndToEndGame::ClickCell(Cell cell)
{
    m_input->Click(m_gameWindow.Geometry.topLeft() + QPoint(cell.Col * TileSize + TileSize / 2, cell.Row * TileSize + TileSize / 2));
}

void EndToEndGame::SaveGameInProgress()
{
    QRect const both = m_startWindow.Geometry.united(m_gameWindow.Geometry);
    m_x->Grab(both).save(QString::fromStdString((m_setting.OutputDir / "game-in-progress.png").string()));
}
