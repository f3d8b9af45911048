// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TForm.h"

#include <QAccessibleInterface>

#include <gtest/gtest.h>

namespace {

// Checks that a form is exposed as a window, that its name follows the caption, and that setting
// an equal caption again announces nothing more.
TEST(FormForAScreenReader, isAWindowNamedByItsCaptionThatAnnouncesANewCaptionOnly)
{
    TestApplication application;
    AccessibilityEvents events;
    TForm form;
    form.SetCaption("Осталось: 5");
    QAccessibleInterface* const window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    // Drops whatever the first caption caused.
    events.Clear();

    form.SetCaption("Осталось: 3");
    form.SetCaption("Осталось: 3");

    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Осталось: 3");
    // Child -1 means the event concerns the form itself.
    EXPECT_EQ(events.Take(QAccessible::NameChanged), (std::vector<AnnouncedEvent> { { QAccessible::NameChanged, &form, -1 } }));
}

}
