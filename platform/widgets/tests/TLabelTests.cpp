// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TLabel.h"

#include "platform/testing/LabelFit.h"
#include "platform/testing/QtPrinters.h"

#include <QAccessibleInterface>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(Label, growsAndShrinksWithItsTextAndKeepsItsPlace)
{
    TLabel label(nullptr);
    label.move(112, 264);
    int previousWidth = 0;
    // The middle caption is the longest and the last the shortest, so the label has to grow and
    // then shrink. A width that stayed at its largest would fail on the third pass.
    for (std::string const caption : { "-- x --", "10000x10000", "1x0" }) {
        label.SetCaption(caption);

        EXPECT_EQ(label.Caption(), caption);
        EXPECT_TRUE(FitsItsText(label));
        EXPECT_NE(label.width(), previousWidth) << caption;
        EXPECT_EQ(label.pos(), QPoint(112, 264)) << caption;
        previousWidth = label.width();
    }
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
    // Asked of the line edit, as a screen reader would do on reaching it. Setting the focus
    // control must have made exactly one label relation, leading back to this label.
    auto const labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), label);
}

}
