#include "TLabel.h"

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

}
