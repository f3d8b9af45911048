// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/EndToEndGame.h"

#include "e2e/CellText.h"
#include "e2e/DevicePixels.h"
#include "e2e/EndToEndFailure.h"

#include "ui/StartFormLayout.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine and a sanitizer build; a step that works
// takes a fraction of it.
constexpr auto Patience = 20s;

constexpr QSize ScreenSize(1024, 768);

// The picture gives a 6 x 4 board with the tile-size box's second entry, 32x32.
// The initial tile size, 64, would give 3 x 2, so the board shows the choice.
constexpr int TileSize = 32;
constexpr int TileSizeEntry = 1;
constexpr int TileSizeEntries = 4;
constexpr int BoardCols = 6;
constexpr int BoardRows = 4;

// The picture of the deal after the screen's scale doubles: 6 x 2 tiles of
// 128 pixels, the last tile-size entry. On a screen of 1024 x 768 logical
// pixels its board is 6 x 2 tiles; on the 512 x 384 the doubled scale makes
// of it, 4 x 2.
constexpr int WideTileSize = 128;
constexpr int WideTileSizeEntry = 3;
constexpr int WideCols = 6;
constexpr int WideRows = 2;

// The start window's controls, relative to its client area.
constexpr QRect PictureArea = StartFormLayout::SelectedImage.translated(StartFormLayout::Panel1.topLeft());
constexpr QPoint StartButton = StartFormLayout::StartBtn.center();
constexpr QRect TileSizeBox = StartFormLayout::TileSizeCmbBox;
constexpr QPoint TileSizeArrow(TileSizeBox.x() + TileSizeBox.width() - 8, TileSizeBox.center().y());
// How far below the tile-size box its list may reach, and the least height
// that four entries take.
constexpr int ListReach = 160;
constexpr int LeastListHeight = TileSizeEntries * 10;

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
        text += (text.empty() ? "" : ", ") + std::string(window.Popup ? "pop-up" : window.Dialog ? "dialog" : "window")
            + " \"" + window.Title + "\" at "
            + std::to_string(window.Geometry.x()) + "," + std::to_string(window.Geometry.y()) + " size "
            + std::to_string(window.Geometry.width()) + "x" + std::to_string(window.Geometry.height());
    }
    return text;
}

// The rows at the top of `after` that differ from `before`, counted from the
// top until the first row that is the same.
int ChangedRowsFromTop(QImage const& before, QImage const& after)
{
    int rows = 0;
    for (; rows < after.height(); ++rows) {
        bool changed = false;
        for (int x = 0; x < after.width() && !changed; ++x)
            changed = before.pixel(x, rows) != after.pixel(x, rows);
        if (!changed)
            break;
    }
    return rows;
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
        { "start a desktop of 1024 x 768 logical pixels with a pointer and a keyboard", &EndToEndGame::StartDesktop },
        { "write a JPEG picture of coloured tiles", &EndToEndGame::WritePicture },
        { "launch the program from its menu entry", &EndToEndGame::LaunchFromMenu },
        { "see the start window known to the desktop by its menu entry", &EndToEndGame::SeeStartWindowKnownByItsEntry },
        { "click the picture area", &EndToEndGame::ClickPictureArea },
        { "type the picture's path into the file dialog", &EndToEndGame::TypePicturePath },
        { "see the picture in the start window", &EndToEndGame::SeePictureInStartWindow },
        { "choose 32x32 in the tile-size box", &EndToEndGame::ChooseTileSize },
        { "press Start", &EndToEndGame::PressStart },
        { "see the game window as a dialog over the start window", &EndToEndGame::SeeGameWindowAsDialog },
        { "read the dealt board from the screen", &EndToEndGame::ReadDealtBoard },
        { "click the start window: it takes no input while the game window is open", &EndToEndGame::ClickBlockedStartWindow },
        { "click the start window: the game window keeps the keyboard, and Right swaps from its current cell",
            &EndToEndGame::KeepKeyboardWithGameWindow },
        { "minimise the game window: a click on the start window brings it back, restored, raised and active",
            &EndToEndGame::BringMinimisedGameWindowBack },
        { "swap cells until the completion message comes", &EndToEndGame::SwapUntilCompletionMessage },
        { "confirm the completion message", &EndToEndGame::ConfirmCompletionMessage },
        { "see the assembled picture", &EndToEndGame::SeeAssembledPicture },
        { "close the game window", &EndToEndGame::CloseGameWindow },
        { "press Start again for a new board", &EndToEndGame::PressStartAgain },
        { "where the screen's scale can change: open a wide picture, choose 128x128, double the scale, press Start "
          "and see a board that fits the screen as it is now",
            &EndToEndGame::DealAfterTheScaleDoubles },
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
    return m_desktop ? std::optional(m_desktop->Grab(m_desktop->Screen())) : std::nullopt;
}

void EndToEndGame::StartDesktop()
{
    m_desktop = m_setting.StartDesktop(ScreenSize);
    if (m_desktop->Screen().size() != ScreenSize)
        throw EndToEndFailure("the desktop's screen is not 1024 x 768 logical pixels");
}

void EndToEndGame::WritePicture()
{
    m_picturePath = m_desktop->PlayerFolder() / "mosaic.jpg";
    m_picture.WriteJpeg(m_picturePath.string());
}

void EndToEndGame::LaunchFromMenu()
{
    std::filesystem::path const installed = m_desktop->Reachable(m_setting.InstalledTree);
    // Where the program is installed: games, where Debian puts games.
    std::filesystem::path const bin = installed / "games";
    m_entry = ReadDesktopEntry(installed / "share/applications" / (m_setting.AppId + ".desktop"));
    std::vector<std::string> command = m_entry->Command;
    // The menu finds the command on PATH, where that directory is.
    std::filesystem::path const program
        = command.front().find('/') == std::string::npos ? bin / command.front() : std::filesystem::path(command.front());
    if (!std::filesystem::exists(program))
        throw EndToEndFailure("the menu entry runs " + command.front() + ", which is not installed in " + bin.string());
    command.erase(command.begin());

    // A desktop session's environment: the game's locale, and nothing of the
    // test run's own (display, headless platform, scaling, language) that
    // would change what is shown; the desktop adds its display.
    QProcessEnvironment const environment = EnvironmentWith({ "DISPLAY", "WAYLAND_DISPLAY", "LANG=" + m_setting.Locale,
        "LC_ALL", "LC_MESSAGES", "LANGUAGE", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
        "QT_ENABLE_HIGHDPI_SCALING", "PATH=" + bin.string() + ":/usr/bin:/bin" });
    m_program = m_desktop->Launch(program.string(), command, environment, (m_setting.OutputDir / "program.log").string());

    m_startWindow = WaitFor("the start window \"Morvane\" to show", [&](std::string& seen) {
        if (m_program->Wait(0ms))
            throw EndToEndFailure("the program ended with " + m_program->Ending());
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 1 && windows.front().Title == "Morvane" ? std::optional(windows.front()) : std::nullopt;
    });
}

void EndToEndGame::SeeStartWindowKnownByItsEntry()
{
    std::string const expected = m_desktop->EntryClass(*m_entry);
    if (expected.empty() || m_startWindow.Class != expected) {
        throw EndToEndFailure("the desktop knows the start window as \"" + m_startWindow.Class + "\", but its menu entry "
            + m_entry->Name + ".desktop as \"" + expected + "\"");
    }
}

void EndToEndGame::ClickPictureArea()
{
    m_desktop->Click(Now(m_startWindow).Geometry.topLeft() + PictureArea.center());
    WaitFor("the file dialog to open", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        seen = Describe(windows);
        return windows.size() == 2 && !windows.back().Popup ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::TypePicturePath()
{
    TypeIntoFileDialog(m_picturePath);
}

void EndToEndGame::TypeIntoFileDialog(std::filesystem::path const& path)
{
    TopWindow const dialog = ProgramWindows().back();
    m_desktop->Focus(dialog);
    WaitFor("the file dialog to take the keyboard", [&](std::string&) {
        return m_desktop->HasFocus(dialog) ? std::optional(true) : std::nullopt;
    });
    // Key by key, each once the dialog shows the one before: where a pop-up
    // takes the keyboard (the name field's completions, under Wayland), keys
    // sent while it opens would be lost.
    for (char const character : path.string()) {
        QRect const area = Now(dialog).Geometry;
        QImage const before = Grab(area);
        m_desktop->Type(std::string(1, character));
        WaitFor("the file dialog to show the typed '" + std::string(1, character) + "'", [&](std::string&) {
            return Grab(area) != before ? std::optional(true) : std::nullopt;
        });
    }
    m_desktop->Key("Return");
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
    WaitForPictureShown(m_picture);
}

void EndToEndGame::WaitForPictureShown(MosaicPicture const& picture)
{
    // The picture is stretched over the whole area; the middle of each tile
    // keeps its colour whatever the scaling's smoothing.
    WaitFor("the picture to show in the start window", [&](std::string& seen) -> std::optional<bool> {
        QImage const area = Grab(PictureArea.translated(Now(m_startWindow).Geometry.topLeft()));
        int const cols = picture.Cols();
        int const rows = picture.Rows();
        for (int col = 0; col < cols; ++col) {
            for (int row = 0; row < rows; ++row) {
                QPoint const middle((2 * col + 1) * area.width() / (2 * cols), (2 * row + 1) * area.height() / (2 * rows));
                if (picture.HomeOf(area.pixel(middle)) != Cell { col, row }) {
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
    ChooseTileSizeEntry(TileSizeEntry);
}

void EndToEndGame::ChooseTileSizeEntry(int entry)
{
    // The list drops down under the box, as a pop-up of its own where the
    // window system lists pop-ups and as mere pixels where it does not: it is
    // found as the rows under the box that change.
    QRect const box = TileSizeBox.translated(Now(m_startWindow).Geometry.topLeft());
    QRect const under(box.left(), box.bottom() + 1, box.width(), ListReach);
    QImage const before = Grab(under);
    m_desktop->Click(Now(m_startWindow).Geometry.topLeft() + TileSizeArrow);
    int listed = 0;
    QImage list;
    int const height = WaitFor("the tile-size list to drop down", [&](std::string& seen) -> std::optional<int> {
        // Drawn once the height is the same in two looks in a row.
        list = Grab(under);
        int const rows = ChangedRowsFromTop(before, list);
        seen = std::to_string(rows) + " rows changed under the box";
        bool const drawn = rows >= LeastListHeight && rows == listed;
        listed = rows;
        return drawn ? std::optional(rows) : std::nullopt;
    });
    m_desktop->Click({ box.center().x(), under.top() + (2 * entry + 1) * height / (2 * TileSizeEntries) });
    // Closed once none of the list's rows shows any more. What was under the
    // box before it dropped may not come back as it was: the file dialog
    // stood there a moment ago.
    WaitFor("the tile-size list to close", [&](std::string& seen) -> std::optional<bool> {
        int const rows = ChangedRowsFromTop(list, Grab(under));
        seen = "the list's top " + std::to_string(height - rows) + " rows still show";
        return rows >= height ? std::optional(true) : std::nullopt;
    });
}

void EndToEndGame::PressStart()
{
    m_desktop->Click(Now(m_startWindow).Geometry.topLeft() + StartButton);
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
    QRect const window = Now(m_gameWindow).Geometry;
    if (window.size() != board) {
        throw EndToEndFailure("the game window's client area is " + std::to_string(window.width()) + "x"
            + std::to_string(window.height()) + ", not the board's " + std::to_string(board.width()) + "x"
            + std::to_string(board.height()));
    }
}

void EndToEndGame::SeeGameWindowAsDialog()
{
    if (!m_gameWindow.Dialog)
        throw EndToEndFailure("the game window is no dialog of the start window: " + Describe(ProgramWindows()));
    if (m_startWindow.Dialog)
        throw EndToEndFailure("the start window is a dialog: " + Describe(ProgramWindows()));
}

void EndToEndGame::ReadDealtBoard()
{
    QRect const screen = m_desktop->Screen();
    QRect const window = Now(m_gameWindow).Geometry;
    if (m_desktop->PlacesWindowsAsAsked()) {
        QPoint const centred((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
        if (window.topLeft() != centred)
            throw EndToEndFailure("the first game window is not centred on the screen");
    } else if (!screen.contains(window)) {
        throw EndToEndFailure("the compositor placed the game window off the screen: " + Describe({ m_gameWindow }));
    }
    WaitForBoard(m_dealt, std::nullopt);
    SaveScreen("dealt-board.png", screen);
}

void EndToEndGame::ClickBlockedStartWindow()
{
    m_desktop->Click(StartWindowPointBesideGameWindow());
    // The game takes its clicks in order, so once a choice on the board shows,
    // a file dialog opened by the click before it would be listed.
    std::uint64_t const start = m_startWindow.Id;
    std::uint64_t const game = m_gameWindow.Id;
    auto const onlyTheTwo = [&] {
        std::vector<TopWindow> const windows = ProgramWindows();
        bool const others = std::any_of(windows.begin(), windows.end(), [&](TopWindow const& window) {
            return window.Id != start && window.Id != game;
        });
        if (others)
            throw EndToEndFailure("the start window took a click while the game window was open: " + Describe(windows));
    };
    m_remaining = SwapFirstHome(WaitForBoard(m_dealt, std::nullopt, onlyTheTwo), m_dealt, onlyTheTwo);
}

void EndToEndGame::KeepKeyboardWithGameWindow()
{
    // Right from the selected cell onto a misplaced one swaps the two, which
    // the board shows whatever tiles they hold.
    BoardView const board = WaitForBoard(m_remaining, std::nullopt);
    auto const misplaced = [&](Cell cell) { return board.At(cell).Home != cell; };
    std::optional<Cell> left;
    for (int row = 0; row < BoardRows && !left; ++row) {
        for (int col = 0; col + 1 < BoardCols && !left; ++col) {
            if (misplaced({ col, row }) && misplaced({ col + 1, row }))
                left = Cell { col, row };
        }
    }
    if (!left)
        throw EndToEndFailure("no two misplaced cells lie side by side to swap with Right");
    Cell const right { left->Col + 1, left->Row };
    ClickCell(*left);
    WaitForBoard(m_remaining, left);

    m_desktop->Click(StartWindowPointBesideGameWindow());
    WaitFor("the game window to have the keyboard after the click on the start window", [&](std::string& seen) {
        bool const game = m_desktop->HasFocus(m_gameWindow);
        seen = game ? "" : m_desktop->HasFocus(m_startWindow) ? "the start window has it" : "neither window has it";
        return game ? std::optional(true) : std::nullopt;
    });
    m_desktop->Key("Right");
    m_remaining -= (board.At(right).Home == *left ? 1 : 0) + (board.At(*left).Home == right ? 1 : 0);
    BoardView const swapped = WaitForBoard(m_remaining, std::nullopt);
    if (swapped.At(*left).Home != board.At(right).Home || swapped.At(right).Home != board.At(*left).Home)
        throw EndToEndFailure("Right swapped other cells than " + CellText(*left) + " and " + CellText(right));
    if (m_remaining > 0)
        WaitForRemaining(m_remaining);
}

void EndToEndGame::BringMinimisedGameWindowBack()
{
    if (!m_desktop->Minimise(Now(m_gameWindow)))
        return;
    // No wait for the window to go: a program may bring it back at once.
    m_desktop->Click(StartWindowPointBesideGameWindow());
    WaitFor("the game window back above the start window, with the keyboard", [&](std::string& seen) -> std::optional<bool> {
        std::vector<TopWindow> const windows = ProgramWindows();
        auto const place = [&](TopWindow const& window) {
            return std::find_if(windows.begin(), windows.end(), [&](TopWindow const& shown) { return shown.Id == window.Id; });
        };
        bool const shown = place(m_gameWindow) != windows.end();
        bool const raised = shown && place(m_gameWindow) > place(m_startWindow);
        bool const active = m_desktop->HasFocus(m_gameWindow);
        seen = Describe(windows) + (shown ? "" : "; the game window minimised") + (raised || !shown ? "" : "; it is below")
            + (active ? "" : "; the game window has no keyboard");
        return raised && active ? std::optional(true) : std::nullopt;
    });
    WaitForBoard(m_remaining, std::nullopt);
}

QPoint EndToEndGame::StartWindowPointBesideGameWindow()
{
    // The compositor may put the game window over the start window's middle,
    // with its frame around it; the picture area's top left corner stays clear.
    constexpr int FrameReach = 40;
    QPoint const point = Now(m_startWindow).Geometry.topLeft() + PictureArea.topLeft() + QPoint(8, 8);
    std::optional<TopWindow> const game = GameWindow();
    if (game && game->Geometry.adjusted(-FrameReach, -FrameReach, FrameReach, FrameReach).contains(point))
        throw EndToEndFailure("the game window covers the start window's picture area: " + Describe(ProgramWindows()));
    return point;
}

void EndToEndGame::SwapUntilCompletionMessage()
{
    bool pictured = false;
    while (m_remaining > 0) {
        if (!pictured && m_remaining <= m_dealt / 2) {
            SaveScreen("game-in-progress.png", Now(m_startWindow).Geometry.united(Now(m_gameWindow).Geometry));
            pictured = true;
        }
        m_remaining = SwapFirstHome(WaitForBoard(m_remaining, std::nullopt), m_remaining);
    }
    TopWindow const box = WaitFor("the completion message box to appear", [&](std::string& seen) {
        seen = Describe(ProgramWindows());
        return WindowTitled("Morvane", m_startWindow.Id);
    });
    if (!box.Dialog)
        throw EndToEndFailure("the completion message box is no dialog: " + Describe(ProgramWindows()));
    if (Remaining() != 0)
        throw EndToEndFailure(
            "the game window's title was not \"" + m_setting.RemainingPrefix + "0\" beside the completion message");
}

int EndToEndGame::SwapFirstHome(BoardView const& board, int remaining, std::function<void()> const& check)
{
    // The cell holding a misplaced cell's tile is chosen first and that cell
    // second, which puts the tile home. So no cell is ever clicked twice in a
    // row: a quick second click there would be a double click, which chooses
    // nothing.
    Cell const home = *board.FirstMisplaced();
    Cell const holder = *board.Holder(home);
    ClickCell(holder);
    WaitForBoard(remaining, holder, check);
    ClickCell(home);
    remaining -= board.At(home).Home == holder ? 2 : 1;
    if (remaining > 0)
        WaitForRemaining(remaining);
    return remaining;
}

void EndToEndGame::ConfirmCompletionMessage()
{
    TopWindow const box = *WindowTitled("Morvane", m_startWindow.Id);
    m_desktop->Focus(box);
    WaitFor("the message box to take the keyboard", [&](std::string&) {
        return m_desktop->HasFocus(box) ? std::optional(true) : std::nullopt;
    });
    m_desktop->Key("Return");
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

void EndToEndGame::KeyInGameWindow(std::string const& keys)
{
    m_desktop->Focus(m_gameWindow);
    WaitFor("the game window to take the keyboard", [&](std::string&) {
        return m_desktop->HasFocus(m_gameWindow) ? std::optional(true) : std::nullopt;
    });
    m_desktop->Key(keys);
}

void EndToEndGame::CloseGameWindow()
{
    if (m_setting.ClosesWithKeys)
        KeyInGameWindow("ctrl+w");
    else
        m_desktop->RequestClose(m_gameWindow);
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

void EndToEndGame::DealAfterTheScaleDoubles()
{
    if (!m_desktop->ScaleCanChange())
        return;
    CloseGameWindow();
    MosaicPicture const wide(WideCols, WideRows, WideTileSize);
    std::filesystem::path const widePath = m_desktop->PlayerFolder() / "wide.jpg";
    wide.WriteJpeg(widePath.string());
    ClickPictureArea();
    // The dialog opens in the folder of the picture chosen before, beside it.
    TypeIntoFileDialog(widePath.filename());
    WaitForPictureShown(wide);
    ChooseTileSizeEntry(WideTileSizeEntry);

    // The picture and the tile size were chosen on the screen as it was; the
    // screen changes only now, as the desktop's settings change it.
    m_desktop->SetScale(2 * m_desktop->Scale());
    QRect const screen = m_desktop->Screen();
    QSize const board(std::min(WideCols, screen.width() / WideTileSize) * WideTileSize,
        std::min(WideRows, screen.height() / WideTileSize) * WideTileSize);
    if (board.width() >= WideCols * WideTileSize)
        throw EndToEndFailure("the doubled scale leaves a screen of " + std::to_string(screen.width()) + "x"
            + std::to_string(screen.height()) + " logical pixels, where the wide picture's whole board still fits");
    // The start window has taken its place on the screen as it is now.
    WaitFor("the start window to lie on the screen of the new scale", [&](std::string& seen) -> std::optional<bool> {
        seen = Describe(ProgramWindows());
        return screen.contains(Now(m_startWindow).Geometry) ? std::optional(true) : std::nullopt;
    });
    m_desktop->Click(Now(m_startWindow).Geometry.topLeft() + StartButton);
    m_gameWindow = WaitFor("the game window to open", [&](std::string& seen) {
        seen = Describe(ProgramWindows());
        return GameWindow();
    });
    WaitFor("a game window of the board that fits the screen, " + std::to_string(board.width()) + "x"
            + std::to_string(board.height()) + " logical pixels, on the screen",
        [&](std::string& seen) -> std::optional<bool> {
            QRect const window = Now(m_gameWindow).Geometry;
            seen = Describe({ Now(m_gameWindow) });
            return window.size() == board && screen.contains(window) ? std::optional(true) : std::nullopt;
        });
}

void EndToEndGame::CloseProgram()
{
    // Ctrl+Q in the open game window ends the program as closing the game
    // window, then the start window, does.
    if (m_setting.ClosesWithKeys) {
        KeyInGameWindow("ctrl+q");
    } else {
        CloseGameWindow();
        m_desktop->RequestClose(m_startWindow);
    }
    if (!m_program->Wait(Patience))
        throw EndToEndFailure(m_setting.ClosesWithKeys ? "the program did not end at Ctrl+Q in the game window"
                                                       : "the program did not end when its start window was closed");
    if (!m_program->Succeeded())
        throw EndToEndFailure("the program ended with " + m_program->Ending());
}

TopWindow EndToEndGame::Now(TopWindow const& window)
{
    std::vector<TopWindow> const windows = ProgramWindows();
    for (TopWindow const& shown : windows) {
        if (shown.Id == window.Id)
            return shown;
    }
    throw EndToEndFailure("the window \"" + window.Title + "\" is gone: " + Describe(windows));
}

std::vector<TopWindow> EndToEndGame::ProgramWindows()
{
    return m_desktop->WindowsOf(m_program->Pid());
}

std::optional<TopWindow> EndToEndGame::WindowTitled(std::string const& title, std::uint64_t other)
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

QImage EndToEndGame::Grab(QRect area)
{
    return LogicalPixels(m_desktop->Grab(area), m_desktop->Scale());
}

BoardView EndToEndGame::WaitForBoard(std::optional<int> misplaced, std::optional<Cell> framed, std::function<void()> const& check)
{
    std::string const awaited = "the board to show " + (misplaced ? std::to_string(*misplaced) : std::string("any number of"))
        + " misplaced cells and " + (framed ? "cell " + CellText(*framed) : std::string("no cell")) + " framed";
    return WaitFor(awaited, [&](std::string& seen) -> std::optional<BoardView> {
        if (check)
            check();
        QImage const shown = m_desktop->Grab(Now(m_gameWindow).Geometry);
        BoardView board(LogicalPixels(shown, m_desktop->Scale()), m_picture, BoardCols, BoardRows);
        seen = board.Inconsistency();
        if (!seen.empty())
            return std::nullopt;
        seen = std::to_string(board.Misplaced()) + " misplaced cells, "
            + (board.FramedCell() ? "cell " + CellText(*board.FramedCell()) : std::string("no cell")) + " framed";
        if ((misplaced && board.Misplaced() != *misplaced) || board.FramedCell() != framed)
            return std::nullopt;
        // Tiles, outlines and the frame are drawn in whole logical pixels.
        seen = Blur(shown, m_desktop->Scale());
        if (!seen.empty())
            return std::nullopt;
        return board;
    });
}

void EndToEndGame::ClickCell(Cell cell)
{
    m_desktop->Click(
        Now(m_gameWindow).Geometry.topLeft() + QPoint(cell.Col * TileSize + TileSize / 2, cell.Row * TileSize + TileSize / 2));
}

void EndToEndGame::SaveScreen(std::string const& name, QRect area)
{
    m_desktop->Grab(area).save(QString::fromStdString((m_setting.OutputDir / name).string()));
}
