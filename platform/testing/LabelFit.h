// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

// A label sizes itself to its text: wide enough for all of it on one line,
// with no more than a character's room to spare, and one line high.
inline testing::AssertionResult FitsItsText(TLabel const& label)
{
    QFontMetrics const metrics = label.fontMetrics();
    int const textWidth = metrics.horizontalAdvance(label.text());
    bool const fitsAcross = label.width() >= textWidth && label.width() <= textWidth + metrics.averageCharWidth();
    bool const oneLine = label.height() >= metrics.height() && label.height() < 2 * metrics.height();
    if (fitsAcross && oneLine)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << label.Caption() << "\" is " << label.width() << " x " << label.height()
                                       << " for a text of " << textWidth << " x " << metrics.height();
}
