// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/ModalWindows.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TButton.h"

#include "platform/graphics/Exception.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Checks how exceptions become error boxes, how message boxes look and whom they belong to, how
// forms are created and when Run() ends. Tests that only need to know which boxes were asked for
// use TestApplication and read its Boxes list. The message box tests open real modal windows under
// a plain TApplication, so a ModalWindowAnswer must exist before the box opens: it inspects and
// closes the window from inside the modal call, which would otherwise not return.
struct ErrorCase {
    std::string Message;
    std::string Shown;
};

class ErrorInAHandler : public testing::TestWithParam<ErrorCase> { };

TEST_P(ErrorInAHandler, isShownInTheErrorBoxWithTheFullStopRuleAndTheLoopGoesOn)
{
    TestApplication application;
    TForm form;
    auto* const button = new TButton(&form);
    int clicks = 0;
    button->OnClick = [&] {
        ++clicks;
        throw Exception(GetParam().Message);
    };

    // The second click shows that the first exception left the button and its handler working.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    ShownBox const expected { TMessageBoxIcon::Error, GetParam().Shown };
    EXPECT_EQ(application.Boxes, (std::vector<ShownBox> { expected, expected }));
}

// A full stop follows any last character that sorts after ".", in UTF-8 too.
INSTANTIATE_TEST_SUITE_P(Texts, ErrorInAHandler,
    testing::Values(
        ErrorCase { "abc", "abc." },
        ErrorCase { "5", "5." },
        ErrorCase { "x)", "x)" },
        ErrorCase { "Cannot open file /tmp/a.jpg", "Cannot open file /tmp/a.jpg." },
        ErrorCase { "JPEG error #53", "JPEG error #53." },
        ErrorCase { "Unknown picture file extension (.)", "Unknown picture file extension (.)" },
        ErrorCase { "ends with a stop.", "ends with a stop." },
        ErrorCase { "dir/", "dir/." },
        ErrorCase { "wait!", "wait!" },
        ErrorCase { "Ошибка", "Ошибка." },
        ErrorCase { "", "" }));

TEST(ErrorInAHandlerOfAnyKind, isShownAsAnErrorToo)
{
    TestApplication application;

    // An int carries no message, so the box falls back to a general text; std::bad_alloc has a
    // text of its own.
    application->Invoke([] { throw 42; });
    application->Invoke([] { throw std::bad_alloc(); });

    EXPECT_EQ(application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, "An unexpected error occurred." }, { TMessageBoxIcon::Error, "Not enough memory." } }));
}

struct BoxCase {
    std::function<void()> Show;
    QMessageBox::Icon Icon;
    QString Text;
};

class MessageBoxOnScreen : public testing::TestWithParam<BoxCase> { };

TEST_P(MessageBoxOnScreen, isTitledWithTheApplicationTitleAndHasOneOkButton)
{
    int argc = 0;
    TApplication application(argc, nullptr);
    application.SetTitle("Morvane");
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    qsizetype buttons = 0;
    int width = 0;
    // The box is open only while this runs, so what the checks need is copied into locals before
    // OK is clicked. The cast to a reference throws if the window is not a message box.
    ModalWindowAnswer const answer([&](QWidget& window) {
        auto& box = dynamic_cast<QMessageBox&>(window);
        width = box.width();
        title = box.windowTitle();
        icon = box.icon();
        text = box.text();
        buttons = box.buttons().size();
        box.button(QMessageBox::Ok)->click();
    });

    GetParam().Show();

    EXPECT_EQ(title, "Morvane");
    EXPECT_EQ(icon, GetParam().Icon);
    EXPECT_EQ(text, GetParam().Text);
    EXPECT_EQ(buttons, 1);
    // A frame the toolkit draws itself (under GNOME) writes the title at 14
    // pixels, centred, and clips it where its icon and its three buttons of
    // 22 pixels and their gaps begin.
    QFont frameFont = QApplication::font();
    frameFont.setPixelSize(14);
    // A centred title needs equal room on both sides. Three buttons and four gaps of 5 take 3 * 22
    // + 4 * 5 = 86 pixels, so the box must be at least 172 pixels wider than its title.
    EXPECT_GE(width, QFontMetrics(frameFont).horizontalAdvance(title) + 2 * (3 * 22 + 4 * 5))
        << "the box is too narrow for its whole title in the toolkit's own frame";
}

// The exception passes through Invoke(), gaining the error icon and a full stop; ShowMessage()
// shows its text unchanged and without an icon.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxOnScreen,
    testing::Values(
        BoxCase { [] { Application->Invoke([] { throw Exception("Bitmap image is not valid"); }); },
            QMessageBox::Critical, "Bitmap image is not valid." },
        BoxCase { [] { ShowMessage("Картинка собрана!"); }, QMessageBox::NoIcon, "Картинка собрана!" }));

TEST(MessageBox, belongsToTheWindowThatOpenedItAndOffersOnlyAClosingButton)
{
    int argc = 0;
    TApplication application(argc, nullptr);
    TForm* mainForm = nullptr;
    TForm* modal = nullptr;
    application.CreateForm(mainForm);
    application.CreateForm(modal);
    mainForm->show();
    std::vector<QWindow*> owners;
    Qt::WindowFlags flags;
    // The owner and flags are read while the box is still open, and each box adds one entry to
    // `owners`.
    auto const answerBox = [&](QWidget& box) {
        owners.push_back(box.windowHandle()->transientParent());
        flags = box.windowFlags();
        dynamic_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
    };
    {
        // The braces end this answer before the next one is installed, so it cannot take the modal
        // form for a message box.
        ModalWindowAnswer const answer(answerBox);
        ShowMessage("from the main form");
    }
    // Runs once the modal form is open. The inner answer deals with the box opened on top of it,
    // and closing the form then lets ShowModal() return.
    ModalWindowAnswer const answer([&](QWidget& window) {
        ModalWindowAnswer const inner(answerBox);
        ShowMessage("from the modal form");
        window.close();
    });
    modal->ShowModal();

    EXPECT_EQ(owners, (std::vector<QWindow*> { mainForm->windowHandle(), modal->windowHandle() }));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// Declared ahead of its definition so that the global pointer below can exist before the handler
// that reads it.
class FormThatLooksItselfUp;
FormThatLooksItselfUp* LookedUpForm = nullptr;

// Creation handlers reach their own form through its variable, as the program's do.
class FormThatLooksItselfUp : public TForm {
public:
    FormThatLooksItselfUp()
    {
        // The comparison is made when the handler runs, not in the constructor, so it holds only
        // if CreateForm() has already stored the pointer.
        OnCreate = [this] { FoundItself = LookedUpForm == this; };
    }
    bool FoundItself = false;
};

TEST(CreateForm, storesTheFormBeforeItsCreationHandlerRunsAndMakesTheFirstTheMainForm)
{
    TForm* first = nullptr;
    TestApplication application;

    application->CreateForm(first);
    application->CreateForm(LookedUpForm);

    EXPECT_EQ(application->MainForm(), first);
    EXPECT_TRUE(LookedUpForm->FoundItself);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(LookedUpForm->isVisible());
}

TEST(CreateForm, leavesNoVariablePointingAtAFormOnceTheApplicationIsGone)
{
    // Declared outside the inner block so that it can still be read after the application is
    // destroyed.
    TForm* first = nullptr;
    {
        TestApplication application;
        application->CreateForm(first);
        application->CreateForm(LookedUpForm);
    }

    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(LookedUpForm, nullptr);
}

TEST(Run, showsOnlyTheMainFormAndEndsWhenTheMainFormCloses)
{
    TForm* mainForm = nullptr;
    TForm* otherForm = nullptr;
    TestApplication application { mainForm, otherForm };
    // Both flags start opposite to the expected values, so the test fails if the timer never
    // fires.
    bool mainShown = false;
    bool otherShown = true;
    // Fires once Run() processes events. Closing the main form is what lets Run() return, so the
    // visibility of both forms is recorded first.
    QTimer::singleShot(0, [&] {
        mainShown = mainForm->isVisible();
        otherShown = otherForm->isVisible();
        mainForm->close();
    });

    EXPECT_EQ(application->Run(), 0);

    EXPECT_TRUE(mainShown);
    EXPECT_FALSE(otherShown);
}

}
