// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

// Fails a test that leaves the toolkit other than it found it: a window still
// shown, a modal window or pop-up still open, the keyboard focus still on a
// control. Objects the test scheduled for deletion are deleted first, so none
// reaches the next test. Every window test then starts from the same state,
// whatever ran before it.
class WindowsLeftBehind : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(testing::TestInfo const& test) override;
};
