// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/ModalWindows.h"
#include "platform/testing/QtPrinters.h"
#include "platform/testing/TestApplication.h"

#include "platform/graphics/Exception.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Client is the size given to the form before it is shown, Expected the position it must then
// have.
struct CentringCase {
    QSize Client;
    QPoint Expected;
};

class DesktopCentredForm : public testing::TestWithParam<CentringCase> { };

TEST_P(DesktopCentredForm, opensCentredOnTheDesktopRaisedToItsTopLeftCorner)
{
    // The offscreen platform's one screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->virtualGeometry(), QRect(0, 0, 800, 800));
    TestApplication application;
    TForm form;
    // Position and size are both set before show(), since it is the showing that places the form.
    form.Position = TPosition::poDesktopCenter;
    form.SetClientSize(GetParam().Client.width(), GetParam().Client.height());

    form.show();

    EXPECT_EQ(form.pos(), GetParam().Expected);
}

// Half the room left over, rounded down, with the 800 x 800 screen: (800 - 200) / 2 = 300 and (800
// - 100) / 2 = 350; for 201 the 299.5 becomes 299. A width of 1000 would give -100, which is
// raised to 0 so that the top left corner stays reachable. The client size is what is centred; the
// frame does not enter into it.
INSTANTIATE_TEST_SUITE_P(Sizes, DesktopCentredForm,
    testing::Values(
        CentringCase { { 200, 100 }, { 300, 350 } },
        CentringCase { { 201, 101 }, { 299, 349 } },
        CentringCase { { 1000, 500 }, { 0, 150 } },
        CentringCase { { 1000, 900 }, { 0, 0 } }));

// Last is where the form stood when it was hidden, Client its new size for the second showing.
struct ShownAgainCase {
    char const* Name;
    QPoint Last;
    QSize Client;
    QPoint Expected;
};

class FormShownAgainLarger : public testing::TestWithParam<ShownAgainCase> { };

// The offscreen platform's screen is 800 x 800, and it frames a window with 2
// pixels on every side; the form's position is its frame's.
TEST_P(FormShownAgainLarger, movesInJustFarEnoughToLieWhollyOnTheScreen)
{
    TestApplication application;
    TForm form;
    form.Position = TPosition::poDesktopCenter;
    form.SetClientSize(100, 100);
    form.show();
    // Moved while visible, then hidden, as if the user had put it there. The second show() has to
    // start from this place although Position still asks for the centre: a 300 x 300 form left at
    // (100, 100) stays there and does not go to (250, 250).
    form.move(GetParam().Last);
    form.hide();

    // Resized while hidden, so the form has no chance to correct its place before the second
    // show().
    form.SetClientSize(GetParam().Client.width(), GetParam().Client.height());
    form.show();

    EXPECT_EQ(form.pos(), GetParam().Expected);
}

// The furthest place on an axis is 800 less the client size less 4 for the frame: 800 - 404 = 396
// for a width of 400, and 800 - 772 = 28 for 768. At 296 a width of 500 ends exactly at 800 and
// stays. For 900 the result would be negative, so it is raised to 0.
INSTANTIATE_TEST_SUITE_P(Cases, FormShownAgainLarger,
    testing::Values(ShownAgainCase { "fitsWhereItWas", { 100, 100 }, { 300, 300 }, { 100, 100 } },
        ShownAgainCase { "fitsNearTheCornerWhereItWas", { 10, 20 }, { 300, 200 }, { 10, 20 } },
        ShownAgainCase { "fitsExactlyFrameIncluded", { 296, 196 }, { 500, 600 }, { 296, 196 } },
        ShownAgainCase { "reachesPastTheRight", { 500, 100 }, { 400, 300 }, { 396, 100 } },
        ShownAgainCase { "reachesPastTheBottom", { 100, 700 }, { 300, 200 }, { 100, 596 } },
        ShownAgainCase { "reachesPastBoth", { 321, 276 }, { 768, 576 }, { 28, 220 } },
        ShownAgainCase { "largerThanTheScreen", { 321, 276 }, { 900, 850 }, { 0, 0 } }),
    [](testing::TestParamInfo<ShownAgainCase> const& shown) { return shown.param.Name; });

TEST(FormShortCut, runsItsActionWhereverTheFocusIsAndShowsItsErrors)
{
    TestApplication application;
    TForm form;
    auto* const first = new QWidget(&form);
    auto* const second = new QWidget(&form);
    for (QWidget* control : { first, second })
        control->setFocusPolicy(Qt::StrongFocus);
    int runs = 0;
    // Counts before it throws, so the runs and the error boxes can be checked apart. The exception
    // has to be caught on the form's side and shown, and must not disable the shortcut for the
    // second run.
    form.AddShortCut("Ctrl+O", [&] {
        ++runs;
        throw Exception("No picture");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    for (QWidget* control : { first, second }) {
        control->setFocus();
        // Sent to the native window and not to a control, so the key passes through Qt's shortcut
        // handling as a real one would. windowHandle() is null until the form has a native window,
        // hence after show().
        QTest::keyClick(form.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    }
    // The letter without Ctrl must not run the action: the count stays at 2.
    QTest::keyClick(form.windowHandle(), Qt::Key_O);

    EXPECT_EQ(runs, 2);
    EXPECT_EQ(application.Boxes.size(), 2u);
}

TEST(AutoSizedForm, takesTheExtentOfItsControlsAsSizedByOnShowAndCannotBeResized)
{
    TestApplication application;
    TForm form;
    form.AutoSize = true;
    auto* const control = new QWidget(&form);
    control->setGeometry(5, 6, 100, 50);
    auto* const hidden = new QWidget(&form);
    hidden->setGeometry(0, 0, 900, 900);
    hidden->hide();
    // Runs before the form is sized: the control ends at 5 + 120 = 125 and 6 + 60 = 66, where its
    // first size would have given 105 x 56. The hidden 900 x 900 control must not count.
    form.OnShow = [&] { control->resize(120, 60); };

    form.show();

    EXPECT_EQ(form.size(), QSize(125, 66));
    // Equal minimum and maximum sizes are how Qt fixes a window's size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

TEST(FormWhoseOnShowFails, showsTheErrorAndStillOpens)
{
    TestApplication application;
    TForm form;
    // The exception must not get out of show(); it becomes one error box, with a full stop added
    // to its text.
    form.OnShow = [] { throw Exception("No tiles"); };

    form.show();

    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(application.Boxes, (std::vector<ShownBox> { { TMessageBoxIcon::Error, "No tiles." } }));
}

TEST(ModalForm, blocksTheOtherWindowsAndBelongsToItsOwnerUntilClosedThenReturns)
{
    TForm* owner = nullptr;
    TForm* modal = nullptr;
    // Takes both pointers while they are still null and fills them in, so they have to be declared
    // first.
    TestApplication application { owner, modal };
    owner->show();
    bool closed = false;
    modal->OnClose = [&] { closed = true; };
    QWidget* blocking = nullptr;
    QWindow* modalOwner = nullptr;
    QWidget* boxOwner = nullptr;
    // ShowModal does not return before the form is closed, so what holds during that time is noted
    // in here and checked afterwards. The close() at the end is what lets the test go on.
    ModalWindowAnswer const answer([&](QWidget& window) {
        blocking = QApplication::activeModalWidget();
        modalOwner = window.windowHandle()->transientParent();
        boxOwner = Application->ModalOwner();
        window.close();
    });

    EXPECT_EQ(Application->ModalOwner(), owner);
    modal->ShowModal();

    EXPECT_EQ(blocking, modal);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(modal->isVisible());
    EXPECT_TRUE(owner->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(modalOwner, owner->windowHandle());
    EXPECT_EQ(modal->windowType(), Qt::Dialog) << "only a dialog window tells the window manager whose it is";
    EXPECT_TRUE(modal->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) << "its frame keeps its buttons";
    EXPECT_EQ(boxOwner, modal) << "a box opened from it belongs to it";
}

// A window manager may let the player minimise the modal form alone, or leave
// it below its owner; the owner, brought to the front, is the way back.
TEST(ModalForm, comesBackRestoredRaisedAndActiveWhenTheWindowItBlocksIsBroughtToTheFront)
{
    TForm* owner = nullptr;
    TForm* modal = nullptr;
    TestApplication application { owner, modal };
    owner->show();
    bool minimised = false;
    bool cameBack = false;
    ModalWindowAnswer const answer([&](QWidget& window) {
        window.showMinimized();
        minimised = window.isMinimized();
        owner->activateWindow();
        // Waits inside the modal loop and keeps the outcome in a flag, so the form is closed
        // either way and a failure cannot leave ShowModal hanging.
        cameBack = QTest::qWaitFor([&] { return !window.isMinimized() && QApplication::activeWindow() == &window; });
        window.close();
    });

    modal->ShowModal();

    EXPECT_TRUE(minimised);
    EXPECT_TRUE(cameBack);
}

}
