// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a whole game with the installed program on a virtual X screen and
// reports the first step that does not do what it says.
//
// Usage: morvane-end-to-end INSTALLED-TREE APP-ID OUTPUT-DIR XVFB XDOTOOL LOCALE REMAINING-PREFIX
//
// The program runs under LOCALE; its game window's title is REMAINING-PREFIX
// and the count of misplaced tiles.

#include "e2e/EndToEndGame.h"
#include "e2e/PlaySteps.h"
#include "platform/testing/PrivateHome.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s INSTALLED-TREE APP-ID OUTPUT-DIR XVFB XDOTOOL LOCALE REMAINING-PREFIX\n", argv[0]);
        return 2;
    }
    // The program, and every process the test starts, keep what they write
    // (the file dialog's history) in a home of the test's own.
    PrivateHome const home;
    // Only for the image file formats; the test itself shows nothing.
    QCoreApplication application(argc, argv);
    std::filesystem::path const output = argv[3];
    std::filesystem::create_directories(output);
    EndToEndGame game({ argv[1], argv[2], output, argv[4], argv[5], argv[6], argv[7] });

    return PlaySteps(game, output);
}
