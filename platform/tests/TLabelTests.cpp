/*
 * Checks that a label resizes to fit its caption without moving, and that giving it a focus
 * control also links the two for assistive tools.
 */
#include "TLabel.h"

#include <QAccessibleInterface>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(Label, growsWithItsTextAndKeepsItsPlace)
{
    TLabel label(nullptr);
    label.move(112, 264);
    label.SetCaption("-- x --");
    QSize const placeholder = label.size();

    label.SetCaption("10000x10000");

    EXPECT_EQ(label.pos(), QPoint(112, 264));
    EXPECT_GT(label.width(), placeholder.width());
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.Caption(), "10000x10000");
}

TEST(LabelWithAFocusControl, isThatControlsLabelForAScreenReader)
{
    QWidget form;
    auto* const label = new TLabel(&form);
    label->SetCaption("Размер фрагмента:");
    auto* const control = new QLineEdit(&form);
    EXPECT_EQ(label->FocusControl(), nullptr);

    label->SetFocusControl(control);

    EXPECT_EQ(label->FocusControl(), control);
    // Asks from the control's side, as a screen reader does: each relation pairs an interface with
    // its role, and the one entry must lead back to the label.
    auto const labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), label);
}

}
