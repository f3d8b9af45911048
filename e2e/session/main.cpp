// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a whole game with the installed program the way a blind player does,
// in a desktop session of the test's own, and reports the first step that does
// not do what it says.
//
// Usage: morvane-screen-reader-game INSTALLED-TREE OUTPUT-DIR XVFB DBUS-DAEMON
//        AT-SPI-BUS-LAUNCHER OPENBOX XDOTOOL

#include "e2e/PlaySteps.h"
#include "e2e/session/ScreenReaderGame.h"
#include "testing/PrivateHome.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s INSTALLED-TREE OUTPUT-DIR XVFB DBUS-DAEMON AT-SPI-BUS-LAUNCHER OPENBOX XDOTOOL\n",
            argv[0]);
        return 2;
    }
    // The program, and every process the test starts, keep what they write
    // (the file dialog's history) in a home of the test's own.
    PrivateHome const home;
    // For the processes and the pictures; the test itself shows nothing.
    QCoreApplication application(argc, argv);
    std::filesystem::path const output = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(output);
    ScreenReaderGame game({ argv[1], output, { argv[3], argv[4], argv[5], argv[6], argv[7] } });

    int const status = PlaySteps(game, output);
    if (status != 0)
        std::fprintf(stderr, "The session's logs are in %s\n", output.c_str());
    return status;
}
