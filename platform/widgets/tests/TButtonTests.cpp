// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TButton.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends keys to a button and counts its clicks: Space, Return and keypad Enter press it once, a
// letter does not, and Return held down counts as a single press.
struct KeyCase {
    char const* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Clicks;
};

class ButtonKey : public testing::TestWithParam<KeyCase> { };

TEST_P(ButtonKey, pressesTheFocusedButtonForSpaceReturnAndEnter)
{
    TestApplication application;
    TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.show();
    button.setFocus();

    QTest::keyClick(&button, GetParam().Key, GetParam().Modifiers);

    EXPECT_EQ(clicks, GetParam().Clicks);
}

// The last argument names each case in the test's output; GoogleTest accepts only letters, digits
// and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Keys, ButtonKey,
    testing::Values(KeyCase { "space", Qt::Key_Space, Qt::NoModifier, 1 },
        KeyCase { "return", Qt::Key_Return, Qt::NoModifier, 1 },
        KeyCase { "keypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1 },
        KeyCase { "letter", Qt::Key_A, Qt::NoModifier, 0 }),
    [](testing::TestParamInfo<KeyCase> const& key) { return key.param.Name; });

TEST(ButtonKeyHeldDown, pressesOnceForReturnRepeatingItself)
{
    TestApplication application;
    TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };

    // One real press followed by two automatic repeats, as when the key is held. Only the first
    // may click, so three events give one click.
    for (bool const repeated : { false, true, true }) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
        QCoreApplication::sendEvent(&button, &press);
    }

    EXPECT_EQ(clicks, 1);
}

}
