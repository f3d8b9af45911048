// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/AccessibleWidgets.h"
#include "platform/testing/WindowsLeftBehind.h"
#include "testing/PrivateHome.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests need an application object before the first widget exists, and
// the accessible objects in place as the program has them. They never need a
// real screen, so without a platform named they run offscreen; that also keeps
// test discovery at build time from looking for a display. What the toolkit
// keeps between runs (the file dialog's history) stays in a home of their own,
// and no test leaves a window, a pop-up or the focus for the next.
int main(int argc, char** argv)
{
    PrivateHome const home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallAccessibleWidgets();
    testing::InitGoogleTest(&argc, argv);
    // Test ends reach the listeners last first, so what this one finds is
    // printed with the test's result.
    testing::UnitTest::GetInstance()->listeners().Append(new WindowsLeftBehind);
    return RUN_ALL_TESTS();
}
