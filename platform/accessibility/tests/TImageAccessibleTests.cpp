// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include <QAccessibleInterface>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Checks how a picture control is exposed: its role, its name before and after a picture is
// assigned, and its press action. Both tests go through the interface Qt hands out, as a screen
// reader would.
TEST(ImageForAScreenReader, isNamedByThePanelBehindItWhileEmptyThenByThePictureSize)
{
    TestApplication application;
    AccessibilityEvents events;
    TPanel panel(nullptr);
    panel.SetCaption("Нажми сюда");
    // The panel is the parent, so it deletes the image.
    auto* const image = new TImage(&panel);
    QAccessibleInterface* const area = QAccessible::queryAccessibleInterface(image);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::Graphic);
    EXPECT_EQ(area->text(QAccessible::Name), "Нажми сюда");
    events.Clear();

    // Only the size matters for the name, so the pixels are left unset.
    image->Picture().Assign(TBitmap(QImage(640, 480, QImage::Format_RGB32)));

    EXPECT_EQ(area->text(QAccessible::Name), "640x480");
    EXPECT_EQ(events.Take(QAccessible::NameChanged), (std::vector<AnnouncedEvent> { { QAccessible::NameChanged, image, -1 } }));
}

// The counter is read on both sides of processEvents() to show that doAction only queues the
// click.
TEST(ImageForAScreenReader, clicksOnItsPressActionOnceTheCallerHasItsAnswer)
{
    TestApplication application;
    TImage image(nullptr);
    int clicks = 0;
    image.OnClick = [&] { ++clicks; };
    QAccessibleActionInterface* const actions = QAccessible::queryAccessibleInterface(&image)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });

    actions->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(clicks, 0) << "a click opens a modal dialog, which the caller must not wait for";
    // Runs the event loop once, which delivers the queued click.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

}
