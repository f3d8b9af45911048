// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TComboBox.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives an editable combo box by keyboard and by program, then compares its index, text and
// change reports with the expected ones. Type() selects the old text first, so that the first key
// replaces it. Each case starts from the same four entries with "64x64" set as text, and OnChange
// is attached only after that setup.
void Type(TComboBox& box, QString const& text)
{
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), text);
}

struct ComboCase {
    char const* Name;
    std::function<void(TComboBox&)> Act;
    int32_t ItemIndex;
    std::string Text;
    bool Changed;
};

class TileSizeBox : public testing::TestWithParam<ComboCase> { };

TEST_P(TileSizeBox, followsTheUserAndReportsEveryChange)
{
    TestApplication application;
    TComboBox box(nullptr);
    box.SetItems({ "16x16", "32x32", "64x64", "128x128" });
    box.SetText("64x64");
    std::vector<int32_t> seen;
    box.OnChange = [&] { seen.push_back(box.ItemIndex()); };

    GetParam().Act(box);

    EXPECT_EQ(box.ItemIndex(), GetParam().ItemIndex);
    EXPECT_EQ(box.Text(), GetParam().Text);
    // Has to stop the test on a mismatch, since seen.back() below needs at least one report.
    ASSERT_EQ(!seen.empty(), GetParam().Changed);
    if (GetParam().Changed) {
        // Typing may report several times on the way; only the last report must already see the
        // final index.
        EXPECT_EQ(seen.back(), GetParam().ItemIndex);
    }
    // Typed texts must not be added to the entries, not even after Return.
    EXPECT_EQ(box.Items(), (std::vector<std::string> { "16x16", "32x32", "64x64", "128x128" }));
}

INSTANTIATE_TEST_SUITE_P(Actions, TileSizeBox,
    testing::Values(
        ComboCase { "untouched", [](TComboBox&) { }, -1, "64x64", false },
        ComboCase { "chosenWithTheKeyboard", [](TComboBox& box) {
                       // The index starts at -1 although the text matches an entry, so the first
                       // Down chooses entry 0 and the second entry 1, "32x32".
                       QTest::keyClick(&box, Qt::Key_Down);
                       QTest::keyClick(&box, Qt::Key_Down);
                   }, 1, "32x32", true },
        ComboCase { "typedLikeAnEntry", [](TComboBox& box) { Type(box, "128x128"); }, 3, "128x128", true },
        ComboCase { "typedLikeNoEntry", [](TComboBox& box) { Type(box, "100x100"); }, -1, "100x100", true },
        ComboCase { "typedInAnotherLetterCase", [](TComboBox& box) { Type(box, "16X16"); }, -1, "16X16", true },
        ComboCase { "typedAndEntered", [](TComboBox& box) {
                       Type(box, "7");
                       QTest::keyClick(box.lineEdit(), Qt::Key_Return);
                   }, -1, "7", true },
        ComboCase { "setByTheProgram", [](TComboBox& box) { box.SetText("32x32"); }, -1, "32x32", false }),
    [](auto const& tested) { return std::string(tested.param.Name); });

}
