// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/FileNames.h"

#include <gtest/gtest.h>

#include <array>

// Checks that an extension starts at the last dot of the file's own name, keeps that dot and its
// letter case, and is empty without one. A dot in a folder does not count: "/pictures.d/sea" gives
// "".
TEST(ExtractFileExt, runsFromTheLastDotOfTheFilesOwnName)
{
    struct Case {
        char const* FileName;
        char const* Extension;
    };
    std::array const cases {
        Case { "/home/anna/photo.jpg", ".jpg" },
        Case { "photo.JPG", ".JPG" },
        Case { "/pictures/sea.tar.jpeg", ".jpeg" },
        Case { "/pictures.d/sea", "" },
        Case { "/pictures/sea", "" },
        Case { "sea.", "." },
        Case { "/home/anna/.hidden", ".hidden" },
        Case { "C:\\pictures\\sea.bmp", ".bmp" },
        Case { "", "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(ExtractFileExt(c.FileName), c.Extension) << c.FileName;
}
