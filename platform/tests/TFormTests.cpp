/*
 * Checks what a TForm does when it is shown: where it opens, how it sizes itself to its controls,
 * what becomes of an error thrown in OnShow, and how a modal form blocks and returns. Each test
 * creates its own TestApplication before any form, which records message boxes in Boxes instead of
 * waiting for a user.
 */
#include "ModalWindows.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include "Exception.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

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
    form.Position = TPosition::poDesktopCenter;
    form.SetClientSize(GetParam().Client.width(), GetParam().Client.height());

    form.show();

    EXPECT_EQ(form.pos(), GetParam().Expected);
}

// Half the space left over, rounded down and never below 0: 201 x 101 gives (800 - 201) / 2 = 299
// and (800 - 101) / 2 = 349. A width of 1000 would give -100, so the form starts at 0.
INSTANTIATE_TEST_SUITE_P(Sizes, DesktopCentredForm,
    testing::Values(
        CentringCase { { 200, 100 }, { 300, 350 } },
        CentringCase { { 201, 101 }, { 299, 349 } },
        CentringCase { { 1000, 500 }, { 0, 150 } },
        CentringCase { { 1000, 900 }, { 0, 0 } }));

TEST(DesktopCentredFormShownAgain, opensWhereItWasLast)
{
    TestApplication application;
    TForm form;
    form.Position = TPosition::poDesktopCenter;
    form.SetClientSize(200, 100);
    form.show();
    form.move(10, 20);
    form.hide();

    // Centring again at this new size would put the form at (250, 300), so the check tells a kept
    // position from a fresh one.
    form.SetClientSize(300, 200);
    form.show();

    EXPECT_EQ(form.pos(), QPoint(10, 20));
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
    // A hidden control must not count, or the form would grow to 900 x 900.
    hidden->hide();
    // The expected size is the control's far corner after this handler: 5 + 120 = 125 and 6 + 60 =
    // 66. Measuring before OnShow would give 105 x 56.
    form.OnShow = [&] { control->resize(120, 60); };

    form.show();

    EXPECT_EQ(form.size(), QSize(125, 66));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

TEST(FormWhoseOnShowFails, showsTheErrorAndStillOpens)
{
    TestApplication application;
    TForm form;
    form.OnShow = [] { throw Exception("No tiles"); };

    form.show();

    EXPECT_TRUE(form.isVisible());
    // The exception's text has no full stop; the box shows it with one added.
    EXPECT_EQ(application.Boxes, (std::vector<ShownBox> { { TMessageBoxIcon::Error, "No tiles." } }));
}

TEST(ModalForm, blocksTheOtherWindowsUntilClosedThenReturns)
{
    TForm* owner = nullptr;
    TForm* modal = nullptr;
    TestApplication application;
    application->CreateForm(owner);
    application->CreateForm(modal);
    owner->show();
    bool closed = false;
    modal->OnClose = [&] { closed = true; };
    QWidget* blocking = nullptr;
    OnNextModalWindow([&](QWidget& window) {
        blocking = QApplication::activeModalWidget();
        window.close();
    });

    modal->ShowModal();

    EXPECT_EQ(blocking, modal);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(modal->isVisible());
    EXPECT_TRUE(owner->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}
