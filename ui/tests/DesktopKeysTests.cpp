// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/ModalWindows.h"
#include "platform/testing/QtPrinters.h"
#include "ui/CommandLine.h"
#include "ui/HelpUnit.h"
#include "ui/tests/StartWindowFixture.h"

#include <QAccessibleInterface>
#include <QTimer>

#include <functional>
#include <string>

namespace {

void PressKeys(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to the native window, not straight to a widget, so Qt routes it by focus and
    // shortcuts as it does a real key. windowHandle() is null until the native window exists, so
    // the window must have been shown.
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// The start window shown and active, with a picture whose board is 3 x 2
// tiles of 64 pixels, so that Start opens the game window.
class DesktopKeys : public StartWindow {
protected:
    DesktopKeys()
    {
        // The picture is not a whole number of tiles: 200 / 64 gives 3 columns with 8 pixels left
        // over, and 150 / 64 gives 2 rows with 22 left over. The tile size is not set here, so the
        // counts rest on the size the fixture starts with.
        QImage picture(200, 150, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 40));
        StartForm->SelectedImage->Picture().Assign(TBitmap(picture));
        // The size has to be set before UpdateBoardSize, which works from Sizing and does nothing
        // while no picture is loaded.
        StartForm->Sizing.SetPicture(picture.width(), picture.height());
        StartForm->UpdateBoardSize();
        StartForm->show();
        // EXPECT instead of ASSERT, because ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(StartForm));
    }

    // Presses Start and runs `play` in the game window once it is active.
    static void InTheGameWindow(std::function<void(QWidget& window)> const& play)
    {
        // The answer must be in place before the click: click() returns only when the game
        // window's modal loop has ended, so nothing after it could act inside the game.
        ModalWindowAnswer const answer(play);
        StartForm->StartBtn->click();
    }
};

}

// The window manager gives the start window the focus back, as it does after
// the close button, since the game window is its dialog (see TFormTests).
TEST_F(DesktopKeys, controlWClosesTheGameWindowAsItsCloseButtonDoes)
{
    int32_t tilesMeanwhile = 0;

    // The tiles are counted while the game is open, since closing empties the list. The 3 x 2
    // board must give 6, which shows that the 0 found afterwards comes from closing and not from a
    // deal that never happened.
    InTheGameWindow([&](QWidget& window) {
        tilesMeanwhile = GameForm->ImageList.Count();
        PressKeys(&window, Qt::Key_W, Qt::ControlModifier);
    });

    EXPECT_EQ(tilesMeanwhile, 6);
    EXPECT_FALSE(GameForm->isVisible());
    EXPECT_EQ(GameForm->ImageList.Count(), 0) << "its FormClose ran";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(StartForm->isVisible());
}

namespace {

struct QuitCase {
    char const* Name;
    // Presses Ctrl+Q from one window, once the message loop runs.
    std::function<void()> Press;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(QuitCase const& c, std::ostream* out) { *out << c.Name; }

class ControlQ : public DesktopKeys, public testing::WithParamInterface<QuitCase> { };

}

TEST_P(ControlQ, endsTheProgramClosingAnOpenGameWindowFirst)
{
    bool gameWindowClosedFirst = false;
    bool startWindowClosed = false;
    // The order of closing can only be seen at this moment, because once the loop has ended both
    // windows are hidden either way. In the cases that never open a game, the game window is
    // hidden with no tiles, so the condition holds there too.
    StartForm->OnClose = [&] {
        startWindowClosed = true;
        gameWindowClosedFirst = !GameForm->isVisible() && GameForm->ImageList.Count() == 0;
    };
    // A zero timer fires only when an event loop runs, so the keys are pressed inside Run() below
    // and the quit has a running loop to end.
    QTimer::singleShot(0, StartForm, GetParam().Press);
    // Only a program that never ends waits this long.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        // A code other than 0 keeps this forced end apart from the normal one that the test
        // expects from Run().
        QApplication::exit(1);
    });
    hang.start(30'000);

    EXPECT_EQ(Application->Run(), 0);

    EXPECT_TRUE(startWindowClosed);
    EXPECT_TRUE(gameWindowClosedFirst);
    EXPECT_FALSE(StartForm->isVisible());
    EXPECT_FALSE(GameForm->isVisible());
}

// The names become the endings of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FromEachWindow, ControlQ,
    testing::Values(QuitCase { "TheStartWindow", [] { PressKeys(StartForm, Qt::Key_Q, Qt::ControlModifier); } },
        QuitCase { "TheGameWindow",
            [] {
                // This lives until click() returns, which is after Ctrl+Q has closed the game
                // window and ended its modal loop.
                ModalWindowAnswer const answer(
                    [](QWidget& window) { PressKeys(&window, Qt::Key_Q, Qt::ControlModifier); });
                StartForm->StartBtn->click();
            } },
        QuitCase { "TheHelpWindow",
            [] {
                PressKeys(StartForm, Qt::Key_F1);
                // A failed ASSERT leaves only this lambda, not the test. Ctrl+Q is then never
                // pressed, and the hang timer ends the loop.
                ASSERT_TRUE(QTest::qWaitForWindowActive(HelpForm));
                PressKeys(HelpForm, Qt::Key_Q, Qt::ControlModifier);
            } }),
    [](testing::TestParamInfo<QuitCase> const& c) { return c.param.Name; });

TEST_F(DesktopKeys, F1OpensTheHelpMadeOnlyThenWhichLeavesTheStartWindowFreeAndEscapeCloses)
{
    // The help window is made on the first F1, so the pointer must still be null here; otherwise
    // the check after the key would prove nothing.
    ASSERT_EQ(HelpForm, nullptr) << "start-up makes no help window";

    PressKeys(StartForm, Qt::Key_F1);

    ASSERT_NE(HelpForm, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(HelpForm));
    EXPECT_FALSE(HelpForm->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The transient parent ties the help to the start window for the window manager without making
    // it modal.
    EXPECT_EQ(HelpForm->windowHandle()->transientParent(), StartForm->windowHandle());
    EXPECT_EQ(HelpForm->focusWidget(), HelpForm->HelpMemo);
    std::string const text = HelpForm->HelpMemo->Text();
    // VersionText() is the name, the number and a line break. With "morvane 1.2.3" and its line
    // break, substr drops the name, and the shorter substr in the list below drops the break,
    // leaving "Morvane 1.2.3" to look for.
    std::string const version = CommandLine::VersionText().substr(std::string("morvane ").size());
    for (std::string const& part : { std::string("Ctrl+O"), std::string("Ctrl+W"), std::string("Ctrl+Q"),
             std::string("F1"), std::string("Escape"), std::string("Page Down"), std::string("Колесо мыши"),
             "Morvane " + version.substr(0, version.size() - 1), std::string("GPL-3.0-or-later"),
             std::string("man 6 morvane") }) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }

    PressKeys(HelpForm, Qt::Key_Escape);
    EXPECT_FALSE(HelpForm->isVisible());
}

TEST_F(DesktopKeys, F1InTheGameWindowOpensAHelpThatTakesKeysWhileTheGameIsOpen)
{
    bool helpActive = false;
    bool helpClosedByEscape = false;

    // The game window is modal and would normally keep input from other windows. The help becoming
    // active and then obeying Escape shows that it is exempt. The results go into outer variables,
    // to be checked once the game has closed.
    InTheGameWindow([&](QWidget& window) {
        PressKeys(&window, Qt::Key_F1);
        helpActive = QTest::qWaitForWindowActive(HelpForm);
        PressKeys(HelpForm, Qt::Key_Escape);
        helpClosedByEscape = !HelpForm->isVisible();
        // Escape closed only the help. The game window has to be closed as well, or its modal loop
        // would go on and the click on Start would not return.
        window.close();
    });

    EXPECT_TRUE(helpActive);
    EXPECT_TRUE(helpClosedByEscape);
}

TEST_F(DesktopKeys, aScreenReaderReadsTheHelpAsAWindowNamedByItsTitleHoldingReadOnlyText)
{
    PressKeys(StartForm, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(HelpForm));

    QAccessibleInterface* const window = QAccessible::queryAccessibleInterface(HelpForm);
    EXPECT_EQ(window->text(QAccessible::Name), "Morvane: справка");
    QAccessibleInterface* const text = QAccessible::queryAccessibleInterface(HelpForm->HelpMemo);
    // Qt's role for a text field is EditableText even when it cannot be edited, so the readOnly
    // state is what tells a screen reader the difference.
    EXPECT_EQ(text->role(), QAccessible::EditableText);
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_TRUE(text->state().focused);
    EXPECT_EQ(text->text(QAccessible::Name), "Справка");
    ASSERT_NE(text->textInterface(), nullptr);
    // Reading from 0 to characterCount() compares the whole text, so a help that reached the
    // screen reader cut short would fail.
    EXPECT_EQ(text->textInterface()->text(0, text->textInterface()->characterCount()).toStdString(),
        HelpForm->HelpMemo->Text());
    HelpForm->close();
}
