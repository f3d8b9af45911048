// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/ScreenReaderGame.h"

#include "e2e/EndToEndFailure.h"
#include "e2e/session/CellName.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// The large picture leaves 1024 - 768 = 256 pixels free across and 768 - 576 = 192 down, before
// any frame is added. SeeLargerBoardWhollyOnScreen depends on the first game window standing
// further in than that, so the two sizes can't be changed independently.
constexpr QSize ScreenSize(1024, 768);

// 128-pixel tiles cut the small picture into a 3 x 2 board, small enough to
// find the shortest keyboard game; 64-pixel tiles cut the large one into
// 12 x 9, which no longer fits where the small board's window stood.
constexpr QSize SmallPicture(384, 256);
constexpr QSize LargePicture(768, 576);
// ChooseSmallerTilesByKeys goes one entry Up from where these presses end, so changing the count
// shifts that step's choice too.
constexpr int DownToLargestTiles = 4; // from the initial text, which chooses no entry
// Follows from the sizes above: 384 / 128 = 3 columns and 256 / 128 = 2 rows. The steps wait for a
// label with exactly this text.
std::string const SmallBoardSize = "3x2";
std::string const LargeBoardSize = "12x9";

// Not unique among the program's windows: the completion box carries the same title, so
// WindowTitled also looks at the owner when it is asked for this one.
std::string const Title = "Morvane";
// The Russian texts are compared byte for byte with what the program reports, so they hold only
// under the locale LaunchGame sets and must change together with the program's own wording.
std::string const StartCaption = "Старт";
std::string const PictureCaption = "Нажми сюда";
std::string const TileSizeLabel = "Размер фрагмента:";
// The trailing space belongs to the prefix: Remaining appends the bare number, and window searches
// use the prefix alone when the count isn't known yet.
std::string const RemainingPrefix = "Осталось: ";
std::string const CompletionText = "Картинка собрана!";
// A shuffle can leave a 3 x 2 board whole; a new deal is asked for then.
constexpr int DealAttempts = 5;

// Gives "384x256" for the small picture, the name the picture area takes once that picture is
// loaded.
std::string SizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The game window's caption for `count` misplaced cells.
std::string Remaining(int count)
{
    return RemainingPrefix + std::to_string(count);
}

// Draws a picture of exactly `size` pixels, since the board's columns and rows are worked out from
// it. Throws when the file can't be saved, so that a later step doesn't fail in the file dialog
// for want of it.
void WritePicture(std::string const& path, QSize size)
{
    // A QImage made from a size alone holds uninitialised pixels; the fill below covers all of
    // them before anything else is drawn.
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(40, 90, 160));
    painter.setPen(QPen(QColor(250, 210, 60), 9));
    painter.drawLine(0, 0, size.width(), size.height());
    painter.drawEllipse(picture.rect().adjusted(30, 30, -30, -30));
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!picture.save(QString::fromStdString(path), "BMP"))
        throw EndToEndFailure("cannot write the picture " + path);
}

std::string Describe(ManagedWindow const& window)
{
    auto const rect = [](QRect r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    };
    return "\"" + window.Title + "\" at " + rect(window.Client) + ", framed " + rect(window.Frame);
}

// Lists the home cell of the tile in each cell, row by row, with "*" after the selected cell and
// "<" after the current one. Home {1, 0, 2, 3, 4, 5} with cell 0 selected and cell 1 current reads
// "1* 0< 2 3 4 5".
std::string DescribeBoard(BoardReading const& board)
{
    std::string text;
    for (int cell = 0; cell < board.Cols * board.Rows; ++cell) {
        text += (cell ? " " : "") + std::to_string(board.Home[cell]);
        if (cell == board.Selected)
            text += "*";
        if (cell == board.Current)
            text += "<";
    }
    return text;
}

// The file dialog has the role "dialog" as well, so where one may be open the caller must narrow
// the match further, as SeeErrorBoxOwnedByStartWindow does by the message.
bool IsBox(Accessible const& window)
{
    return window.Role() == "alert" || window.Role() == "dialog";
}

}

// `setting` is moved from first, so the paths are built from m_setting, which is declared ahead of
// them and therefore already filled.
ScreenReaderGame::ScreenReaderGame(ScreenReaderSetting setting)
    : m_setting(std::move(setting))
    , m_smallPicture(m_setting.OutputDir + "/small.bmp")
    , m_largePicture(m_setting.OutputDir + "/large.bmp")
{
}

ScreenReaderGame::~ScreenReaderGame() = default;

// The order is part of the test: a step starts from the windows, the focus and the members that
// the earlier ones left. FindStartWindow fills m_startWindow, for example, and
// PressStartWithReturn fills m_board for the play. The array is static, so the returned span stays
// valid.
std::span<ScreenReaderGame::Step const> ScreenReaderGame::Steps()
{
    static Step const steps[] = {
        { "start a desktop session: Xvfb, a session bus, the accessibility bus, openbox", &ScreenReaderGame::StartSession },
        { "launch the installed game under a Russian locale", &ScreenReaderGame::LaunchGame },
        { "find the start window: a frame, Start focused, the picture area and the labelled tile-size box",
            &ScreenReaderGame::FindStartWindow },
        { "open the file dialog with Ctrl+O", &ScreenReaderGame::OpenDialogWithControlO },
        { "type the small picture's path and press Return", &ScreenReaderGame::TypeSmallPicturePath },
        { "choose 128x128 tiles by keys", &ScreenReaderGame::ChooseLargestTilesByKeys },
        { "press Start with Return", &ScreenReaderGame::PressStartWithReturn },
        { "see the game window's frame: minimise and maximise asked, minimise allowed",
            &ScreenReaderGame::SeeGameWindowFrame },
        { "minimise the game window: Alt+Tab brings it back, active", &ScreenReaderGame::MinimiseGameAndComeBackWithAltTab },
        { "play the whole game by keys from the cell names", &ScreenReaderGame::PlayWholeGameByKeys },
        { "hear the completion box and close it with Return", &ScreenReaderGame::CloseCompletionBox },
        { "close the game window with Alt+F4", &ScreenReaderGame::CloseGameWithAltF4 },
        { "fail to load a file: the error box belongs to the start window", &ScreenReaderGame::SeeErrorBoxOwnedByStartWindow },
        { "open the large picture with the picture area's press action", &ScreenReaderGame::OpenLargePictureWithPressAction },
        { "choose 64x64 tiles by keys", &ScreenReaderGame::ChooseSmallerTilesByKeys },
        { "press Start: the larger board lies wholly on the screen", &ScreenReaderGame::SeeLargerBoardWhollyOnScreen },
        { "close the program with Alt+F4", &ScreenReaderGame::CloseProgramWithAltF4 },
    };
    return steps;
}

// Empty until LaunchGame has made the process, so a failure in an earlier step can still be
// reported.
std::string ScreenReaderGame::ProgramLog() const
{
    return m_game ? m_game->Log() : "";
}

std::optional<QImage> ScreenReaderGame::GrabScreen()
{
    return m_session ? std::optional(m_session->GrabScreen()) : std::nullopt;
}

// Builds things in the order they depend on each other: the reader connects with the session's
// environment, and it has to be there before LaunchGame, because programs switch their
// accessibility on only when they start after it.
void ScreenReaderGame::StartSession()
{
    WritePicture(m_smallPicture, SmallPicture);
    WritePicture(m_largePicture, LargePicture);
    m_session = std::make_unique<DesktopSession>(m_setting.Programs, ScreenSize, m_setting.OutputDir);
    m_reader = std::make_unique<ScreenReaderClient>(m_session->Environment());
    // The program asks the screen reader about every key before it takes it.
    m_session->Keyboard().Meanwhile = [this] { m_reader->Serve(); };
}

void ScreenReaderGame::LaunchGame()
{
    // A copy, so the Russian locale applies to the game alone and not to the session's other
    // programs.
    QProcessEnvironment environment = m_session->Environment();
    environment.insert("LANG", "ru_RU.UTF-8");
    // Installed where Debian puts games.
    m_game = std::make_unique<ChildProcess>(
        m_setting.InstalledTree + "/games/morvane", std::vector<std::string> {}, environment, m_setting.OutputDir + "/game.log");
    // Waits until the process shows up on the accessibility bus; the later searches for windows
    // and boxes start from this object.
    m_application = m_reader->ApplicationOf(m_game->Pid());
}

// Fills m_startWindow, which later steps search without looking it up again, and checks what a
// screen reader user needs to find in it.
void ScreenReaderGame::FindStartWindow()
{
    m_reader->WaitFor(
        "an active frame named " + Title,
        [&] {
            // Looked up again on each try, since the frame may not be there yet or may not yet be
            // active.
            m_startWindow = m_application.FindByRole("frame", Title);
            return m_startWindow.Has("active");
        },
        [&] { return m_startWindow.Describe(); });
    WaitForStartButtonFocused();

    // The area has this name only while no picture is loaded; afterwards the steps find it by the
    // picture's size.
    Accessible const picture = m_startWindow.FindByRole("image", PictureCaption);
    if (!picture)
        throw EndToEndFailure("no image named \"" + PictureCaption + "\" in the start window");
    // OpenLargePictureWithPressAction relies on this action by the same name.
    std::vector<std::string> const actions = picture.Actions();
    if (std::find(actions.begin(), actions.end(), "Press") == actions.end())
        throw EndToEndFailure("the picture area has no press action");

    Accessible const tileSize = m_startWindow.Find([](Accessible const& object) { return object.Role() == "combo box"; });
    std::vector<Accessible> const labels = tileSize.Related("labelled-by");
    if (labels.size() != 1 || labels.front().Name() != TileSizeLabel)
        throw EndToEndFailure("the tile-size box is not labelled \"" + TileSizeLabel + "\"");
}

// Checks ownership through the X window property, which the accessibility tree isn't asked about.
// Whether the dialog is active and ready for typing is left to AnswerFileDialog.
void ScreenReaderGame::OpenDialogWithControlO()
{
    m_session->Keyboard().Key("ctrl+o");
    ManagedWindow const start = WindowTitled(Title);
    m_reader->WaitFor("a window of the file dialog owned by the start window", [&] {
        std::vector<ManagedWindow> const windows = m_session->Windows().Of(m_game->Pid());
        return std::any_of(windows.begin(), windows.end(), [&](ManagedWindow const& window) {
            return window.TransientFor == start.Id;
        });
    });
}

// The change of the picture area's name to "384x256" shows that the file was really loaded, not
// merely that the dialog closed.
void ScreenReaderGame::TypeSmallPicturePath()
{
    AnswerFileDialog(m_smallPicture);
    std::string const size = SizeText(SmallPicture);
    m_reader->WaitFor("the picture area named " + size, [&] { return static_cast<bool>(m_startWindow.FindByRole("image", size)); });
}

// One Tab leads from Start to the tile-size box and shift+Tab leads back, so Start must have the
// focus on entry. It has it again on return, as PressStartWithReturn needs.
void ScreenReaderGame::ChooseLargestTilesByKeys()
{
    m_session->Keyboard().Key("Tab");
    for (int press = 0; press < DownToLargestTiles; ++press)
        m_session->Keyboard().Key("Down");
    // The board size is computed from the chosen tiles, so its label proves that the choice took
    // effect and not just that keys were sent.
    m_reader->WaitFor("the board size " + SmallBoardSize, [&] { return static_cast<bool>(m_startWindow.FindByRole("label", SmallBoardSize)); });
    m_session->Keyboard().Key("shift+Tab");
    WaitForStartButtonFocused();
}

// Deals until the board has something to solve, then fills m_gameWindow, m_firstGameWindow and
// m_board for the steps that follow.
void ScreenReaderGame::PressStartWithReturn()
{
    for (int deal = 1;; ++deal) {
        m_session->Keyboard().Key("Return");
        m_gameWindow = WaitForGameWindow();
        // A count of 0 means that the shuffle left every tile at home, which would give
        // PlayWholeGameByKeys nothing to press.
        if (m_gameWindow.Name() != Remaining(0))
            break;
        // Tested before the window is closed, so the fifth whole deal throws and there are at most
        // four closings in between.
        if (deal == DealAttempts)
            throw EndToEndFailure("every deal left the board whole");
        // The next Return presses Start only if the focus is back on it, hence the wait before the
        // loop goes round.
        m_session->Keyboard().Key("alt+F4");
        WaitForStartButtonFocused();
    }
    // Found by prefix, since the count in the title depends on the deal.
    ManagedWindow const game = WindowTitled(RemainingPrefix, true);
    if (game.TransientFor != WindowTitled(Title).Id)
        throw EndToEndFailure("the game window does not belong to the start window");
    // Kept for SeeLargerBoardWhollyOnScreen, which compares the larger window with the place where
    // this one stood.
    m_firstGameWindow = game;
    m_board = m_gameWindow.Find([](Accessible const& object) { return object.Role() == "table"; });
    if (m_board.Columns() != 3 || m_board.Rows() != 2)
        throw EndToEndFailure("the board is no 3 x 2 table: " + m_board.Describe());
}

void ScreenReaderGame::SeeGameWindowFrame()
{
    constexpr unsigned long Minimise = 0x08;
    constexpr unsigned long Maximise = 0x10;
    ManagedWindow const game = WindowTitled(RemainingPrefix, true);
    if ((game.FrameFunctions & (Minimise | Maximise)) != (Minimise | Maximise)
        || (game.FrameDecorations & (Minimise | Maximise)) != (Minimise | Maximise))
        throw EndToEndFailure("the game window does not ask for minimise and maximise buttons: functions "
            + std::to_string(game.FrameFunctions) + ", decorations " + std::to_string(game.FrameDecorations));
    // Looks in the list that the window manager publishes for the window, which is its answer and
    // not the program's request.
    auto const allowed = [&](char const* action) {
        return std::find(game.AllowedActions.begin(), game.AllowedActions.end(), action) != game.AllowedActions.end();
    };
    // A window whose size is fixed cannot be maximised, and openbox offers
    // no maximise button for it.
    if (!allowed("_NET_WM_ACTION_MINIMIZE") || !allowed("_NET_WM_ACTION_CLOSE") || allowed("_NET_WM_ACTION_MAXIMIZE_HORZ"))
        throw EndToEndFailure("openbox does not allow minimise and close, and no maximise, on the game window");
}

// Goes through the whole round trip and ends only with the game window active, because the next
// step sends its keys to whichever window has the focus.
void ScreenReaderGame::MinimiseGameAndComeBackWithAltTab()
{
    ManagedWindow const game = WindowTitled(RemainingPrefix, true);
    auto const hidden = [](ManagedWindow const& window) {
        return std::find(window.States.begin(), window.States.end(), "_NET_WM_STATE_HIDDEN") != window.States.end();
    };
    m_session->Keyboard().Minimise(game.Id);
    // openbox minimises a dialog with the window it belongs to.
    m_reader->WaitFor("openbox to hide the game window and the start window", [&] {
        std::vector<ManagedWindow> const windows = m_session->Windows().Of(m_game->Pid());
        // Exactly two windows are expected, the start window and the game window; a leftover
        // dialog would keep this wait from ending well.
        return windows.size() == 2 && std::all_of(windows.begin(), windows.end(), hidden);
    });
    m_session->Keyboard().Key("alt+Tab");
    // The window is read anew on each try, since a ManagedWindow holds the states as they were
    // when it was read.
    m_reader->WaitFor("the game window shown again", [&] { return !hidden(WindowTitled(RemainingPrefix, true)); });
    // No longer being hidden doesn't yet mean having the focus, so the active state is awaited
    // separately.
    WaitForGameWindow();
}

// Plans the shortest route from the cell names, then for each key predicts the outcome, presses
// it, waits for the focus event and reads the board back. The prediction is only compared with,
// never carried on: the next key starts from what the program really reports.
void ScreenReaderGame::PlayWholeGameByKeys()
{
    BoardReading board = ReadBoard();
    std::vector<GridKey> const route = ShortestWin(board);
    for (std::size_t step = 0; step < route.size(); ++step) {
        GridKey const& key = route[step];
        KeyOutcome const expected = Press(board, key);
        int const countBefore = board.Misplaced();
        // Taken before the key is sent, because the bus is served while keys are typed and the
        // awaited event may be recorded before Key returns.
        std::size_t const since = m_reader->Events().size();
        m_session->Keyboard().Key(key.Name);
        // The last key is judged by the completion box alone; neither the focus nor the cells are
        // checked after it.
        if (step + 1 == route.size()) {
            // The last swap opens the completion box before anything else.
            WaitForEvent("window:activate", since, IsBox, "the completion box");
            return;
        }
        // Cells are numbered row by row: with 3 columns, cell 4 is column 4 % 3 = 1 and row 4 / 3
        // = 1, which the failure text gives as "2, 2".
        int const col = expected.After.Current % board.Cols;
        int const row = expected.After.Current / board.Cols;
        Accessible const cell = WaitForEvent("object:state-changed:focused", since,
            [&](Accessible const& source) {
                // The position is parsed from the spoken name, so the event counts only if the
                // name itself tells the player the right cell.
                std::optional<CellName> const name = CellName::Parse(source.Name());
                return source.Role() == "table cell" && name && name->Col == col && name->Row == row;
            },
            "the focus on cell " + std::to_string(col + 1) + ", " + std::to_string(row + 1) + " after " + key.Name);
        board = ReadBoard();
        // Compares the whole reading, so a wrong selection or focus fails here just as a misplaced
        // tile does.
        if (!(board == expected.After)) {
            throw EndToEndFailure("after " + std::string(key.Name) + " the cells read " + DescribeBoard(board)
                + " instead of " + DescribeBoard(expected.After));
        }
        // Keys that only move or select leave the count alone, so the checks below apply to swaps.
        if (!expected.Swapped)
            continue;
        std::string const count = Remaining(board.Misplaced());
        if (cell.Description() != count)
            throw EndToEndFailure("the cell a swap landed on says \"" + cell.Description() + "\", not \"" + count + "\"");
        // A new count renames the window; a swap that brings no tile home
        // leaves its name as it was.
        if (board.Misplaced() != countBefore) {
            // Uses the mark from before the key, since the renaming may have been recorded during
            // the waits and reads above. Comparing the source keeps out the name changes of other
            // objects, such as the cells.
            WaitForEvent("object:property-change:accessible-name", since,
                [&](Accessible const& source) { return source == m_gameWindow; }, "the game window renamed " + count);
        }
        if (m_gameWindow.Name() != count)
            throw EndToEndFailure("the game window is named \"" + m_gameWindow.Name() + "\", not \"" + count + "\"");
    }
    // Reached only with an empty route, because a route of one key or more returns at its last
    // step.
    throw EndToEndFailure("the board was whole before any key");
}

// Checks the box's text and owner before closing it, then checks that the player lands back on the
// board and hears the final count.
void ScreenReaderGame::CloseCompletionBox()
{
    Accessible const box = m_application.Find([](Accessible const& object) { return IsBox(object) && object.Has("active"); });
    if (!box.FindByRole("label", CompletionText))
        throw EndToEndFailure("the active box does not say \"" + CompletionText + "\": " + box.Describe());
    // Searched by the full title, so this also waits until the game window itself counts 0.
    ManagedWindow const game = WindowTitled(Remaining(0));
    std::vector<ManagedWindow> const windows = m_session->Windows().Of(m_game->Pid());
    // The title alone would match the start window too; being owned by the game window tells the
    // box apart.
    if (std::none_of(windows.begin(), windows.end(),
            [&](ManagedWindow const& window) { return window.Title == Title && window.TransientFor == game.Id; }))
        throw EndToEndFailure("the completion box does not belong to the game window");

    std::size_t const since = m_reader->Events().size();
    m_session->Keyboard().Key("Return");
    // The focus may be reported by the table or by one of its cells; either will do, as long as
    // its description is the count.
    Accessible const focused = WaitForEvent("object:state-changed:focused", since,
        [](Accessible const& source) { return source.Role() == "table" || source.Role() == "table cell"; },
        "the focus back on the board");
    if (focused.Description() != Remaining(0))
        throw EndToEndFailure("back on the board the screen reader hears \"" + focused.Description() + "\", not the count");
}

void ScreenReaderGame::CloseGameWithAltF4()
{
    m_session->Keyboard().Key("alt+F4");
    WaitForStartButtonFocused();
}

// The failed load must leave the small picture in place, because the next step finds the picture
// area by that picture's size.
void ScreenReaderGame::SeeErrorBoxOwnedByStartWindow()
{
    // Marked before the file dialog opens, so the dialog's own activation is among the events
    // searched; the match on the message passes over it.
    std::size_t const since = m_reader->Events().size();
    m_session->Keyboard().Key("ctrl+o");
    // StartSession writes no such file; the message awaited below is about the extension.
    AnswerFileDialog(m_setting.OutputDir + "/not-a-picture.png");
    Accessible const box = WaitForEvent("window:activate", since, [](Accessible const& source) {
        return IsBox(source) && source.FindByRole("label", "Unknown picture file extension (.png)");
    }, "the error box");
    ManagedWindow const start = WindowTitled(Title);
    std::vector<ManagedWindow> const windows = m_session->Windows().Of(m_game->Pid());
    if (std::none_of(windows.begin(), windows.end(),
            [&](ManagedWindow const& window) { return window.Id != start.Id && window.TransientFor == start.Id; }))
        throw EndToEndFailure("the error box does not belong to the start window");
    m_session->Keyboard().Key("Return");
    WaitForStartButtonFocused();
}

void ScreenReaderGame::OpenLargePictureWithPressAction()
{
    // Goes through the accessibility bus instead of the keyboard, so it needs no focus on the
    // picture area.
    m_startWindow.FindByRole("image", SizeText(SmallPicture)).DoAction("Press");
    AnswerFileDialog(m_largePicture);
    std::string const size = SizeText(LargePicture);
    m_reader->WaitFor("the picture area named " + size, [&] { return static_cast<bool>(m_startWindow.FindByRole("image", size)); });
}

// Starts from the entry ChooseLargestTilesByKeys left chosen. Tiles of 64 pixels cut the large
// picture into 768 / 64 = 12 columns and 576 / 64 = 9 rows.
void ScreenReaderGame::ChooseSmallerTilesByKeys()
{
    m_session->Keyboard().Key("Tab");
    m_session->Keyboard().Key("Up");
    m_reader->WaitFor("the board size " + LargeBoardSize, [&] { return static_cast<bool>(m_startWindow.FindByRole("label", LargeBoardSize)); });
    m_session->Keyboard().Key("shift+Tab");
    WaitForStartButtonFocused();
}

// Shows that a board too large for the first window's place is moved onto the screen, and by no
// more than necessary.
void ScreenReaderGame::SeeLargerBoardWhollyOnScreen()
{
    m_session->Keyboard().Key("Return");
    WaitForGameWindow();
    QRect const screen = m_session->Windows().Screen();
    ManagedWindow game;
    m_reader->WaitFor(
        "the larger game window framed by the window manager",
        [&] {
            game = WindowTitled(RemainingPrefix, true);
            // Waits for both the large board's width and a frame that differs from the client
            // area; positions read before the window manager has framed the window would not be
            // the final ones.
            return game.Client.width() == LargePicture.width() && game.Frame != game.Client;
        },
        [&] { return Describe(game); });
    QRect const first = m_firstGameWindow.Frame;
    // Guards the test's own premise: if the window had fitted at the old place in either
    // direction, the checks below would prove nothing. On a screen 1024 wide starting at 0,
    // right() is 1023; a first window at 300 and a new frame 770 wide give 1070, which doesn't
    // fit.
    if (first.left() + game.Frame.width() <= screen.right() || first.top() + game.Frame.height() <= screen.bottom())
        throw EndToEndFailure("the larger board would have fitted where the first one stood: " + Describe(m_firstGameWindow));
    if (!screen.contains(game.Frame))
        throw EndToEndFailure("the larger game window runs off the screen: " + Describe(game));
    // Moved in just far enough: against the screen's edge where it had to move.
    if (game.Frame.right() != screen.right() || game.Frame.bottom() != screen.bottom())
        throw EndToEndFailure("the larger game window moved further than it had to: " + Describe(game));
    m_session->Keyboard().Key("alt+F4");
    WaitForStartButtonFocused();
}

// With only the start window left, closing it has to end the process, within 20 seconds and
// successfully.
void ScreenReaderGame::CloseProgramWithAltF4()
{
    m_session->Keyboard().Key("alt+F4");
    if (!m_game->Wait(std::chrono::seconds(20)))
        throw EndToEndFailure("the program is still running after its main window closed");
    if (!m_game->Succeeded())
        throw EndToEndFailure("the program ended with " + m_game->Ending());
}

// Expects the dialog to have been asked for already. Returns right after the last key, so the
// caller has to wait for the effect of the answer.
void ScreenReaderGame::AnswerFileDialog(std::string const& path)
{
    Accessible dialog;
    m_reader->WaitFor("the active file dialog", [&] {
        dialog = m_application.Find([](Accessible const& object) { return object.Role() == "dialog" && object.Has("active"); });
        return static_cast<bool>(dialog);
    });
    // The toolkit's own texts follow the locale.
    Accessible const accept = dialog.Find([](Accessible const& object) {
        return object.Role() == "push button" && object.Has("is-default");
    });
    // The default button stands for the toolkit's own translation: an empty name or the English
    // "Open" means that the Russian texts were not loaded.
    if (!accept || accept.Name().empty() || accept.Name() == "Open")
        throw EndToEndFailure("the file dialog's accept button reads \"" + accept.Name() + "\" in a Russian session");
    // Keys go to whatever has the focus, so typing begins only once a text field of this dialog
    // has it.
    m_reader->WaitFor("the focus in the file name field", [&] {
        Accessible const focused = dialog.Find([](Accessible const& object) { return object.Has("focused"); });
        return focused.Role() == "text";
    });
    m_session->Keyboard().Type(path);
    m_session->Keyboard().Key("Return");
}

// The meeting point between steps: it returns once a Return would press Start. Both the window's
// active state and the button's focus are required, since keys reach the button only with both.
void ScreenReaderGame::WaitForStartButtonFocused()
{
    Accessible start;
    m_reader->WaitFor(
        "the start window active with Start focused",
        [&] {
            start = m_startWindow.FindByRole("push button", StartCaption);
            return m_startWindow.Has("active") && start.Has("focused");
        },
        [&] {
            // Searches the whole application, not just the start window, so the failure text tells
            // where the focus went instead.
            Accessible const focused = m_application.Find([](Accessible const& object) { return object.Has("focused"); });
            return "start window " + std::string(m_startWindow.Has("active") ? "active" : "inactive") + ", focused: "
                + focused.Describe();
        });
}

Accessible ScreenReaderGame::WaitForEvent(std::string const& type, std::size_t since,
    std::function<bool(Accessible const&)> const& match, std::string const& awaited)
{
    Accessible found;
    m_reader->WaitFor(
        awaited,
        [&] {
            // A copy: asking the bus about a source lets further events in.
            std::vector<AccessibilityEvent> const events = m_reader->Events();
            // Goes from the newest event back to number `since`: with 8 events and `since` 5 it
            // looks at 7, 6 and 5. The newest match therefore wins.
            for (std::size_t index = events.size(); index > since; --index) {
                AccessibilityEvent const& event = events[index - 1];
                // A state change is sent for losing a state as well, so for those types only a
                // detail of 1 counts. Other types, such as "window:activate", pass with any
                // detail.
                bool const gained = type.rfind("object:state-changed:", 0) != 0 || event.Detail == 1;
                if (event.Type == type && gained && match(event.Source)) {
                    found = event.Source;
                    return true;
                }
            }
            return false;
        },
        [&] {
            std::string seen;
            std::vector<AccessibilityEvent> const events = m_reader->Events();
            for (std::size_t index = since; index < events.size(); ++index)
                seen += (seen.empty() ? "" : "; ") + events[index].Type + " " + events[index].Source.Describe();
            return seen.empty() ? std::string("no event") : seen;
        });
    return found;
}

// Returns the frame once it is active, whatever its count, so the caller can read the number from
// its name.
Accessible ScreenReaderGame::WaitForGameWindow()
{
    Accessible game;
    m_reader->WaitFor("the game window, active", [&] {
        game = m_application.Find([](Accessible const& object) {
            return object.Role() == "frame" && object.Name().rfind(RemainingPrefix, 0) == 0;
        });
        return game.Has("active");
    });
    return game;
}

// Builds the board from the cells' accessible names and states alone, as a listener would. Throws
// if a name gives a position other than the cell's own or if no cell has the focus.
BoardReading ScreenReaderGame::ReadBoard()
{
    BoardReading board;
    board.Cols = m_board.Columns();
    board.Rows = m_board.Rows();
    // No cell has this index, so it still stands after the loops when none had the focus.
    board.Current = -1;
    for (int row = 0; row < board.Rows; ++row) {
        for (int col = 0; col < board.Cols; ++col) {
            Accessible const cell = m_board.CellAt(col, row);
            std::optional<CellName> const name = CellName::Parse(cell.Name());
            if (!name || name->Col != col || name->Row != row)
                throw EndToEndFailure("the cell at column " + std::to_string(col + 1) + ", row " + std::to_string(row + 1)
                    + " is named \"" + cell.Name() + "\"");
            int const index = row * board.Cols + col;
            // Appended in row order, so Home[index] belongs to the cell just read. A tile whose
            // home is row 1, column 2 on a board of 3 columns gets 1 * 3 + 2 = 5.
            board.Home.push_back(name->HomeRow * board.Cols + name->HomeCol);
            if (name->Selected)
                board.Selected = index;
            if (cell.Has("focused"))
                board.Current = index;
        }
    }
    if (board.Current < 0)
        throw EndToEndFailure("no cell of the board has the focus");
    return board;
}

// Waits for the window to appear and returns its properties as read at that moment; a caller that
// needs newer ones calls again.
ManagedWindow ScreenReaderGame::WindowTitled(std::string const& title, bool prefix)
{
    ManagedWindow found;
    m_reader->WaitFor("a window titled " + title, [&] {
        for (ManagedWindow const& window : m_session->Windows().Of(m_game->Pid())) {
            bool const matches = prefix ? window.Title.rfind(title, 0) == 0 : window.Title == title;
            // The start window is the one that belongs to no other.
            if (matches && (title != Title || window.TransientFor == 0)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}
