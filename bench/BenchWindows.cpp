// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchWindows.h"

#include "platform/widgets/TApplication.h"
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include <QtGlobal>

// Ensures one shared application object and both forms exist, testing each global pointer
// separately.
void OpenWindows()
{
    if (!Application) {
        // The application can refer to argc and argv throughout its life, so they are static.
        static int argc = 1;
        static char name[] = "morvane-bench";
        static char* argv[] = { name, nullptr };
        // Qt picks its platform during construction, so this precedes it.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Never destroyed: toolkit objects must not outlive main's return.
        new TApplication(argc, argv);
    }
    if (!StartForm)
        Application->CreateForm(StartForm);
    if (!GameForm)
        Application->CreateForm(GameForm);
}
