// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a whole game with the installed program on a desktop of the test's
// own and reports the first step that does not do what it says.
//
// Usage: morvane-end-to-end INSTALLED-TREE APP-ID OUTPUT-DIR LOCALE REMAINING-PREFIX DESKTOP...
// where DESKTOP is one of
//        x11 XVFB XDOTOOL          an X screen of its own, no window manager; the
//                                  windows are closed with Ctrl+W and Ctrl+Q
//        wayland SWAY GRIM SCALE   sway's headless output at SCALE device pixels a logical one
//        gnome GNOME-SHELL DBUS-DAEMON PIPEWIRE   GNOME Shell's headless virtual monitor
//        kwin KWIN DBUS-DAEMON     KWin's virtual output, with a session bus of its own
//
// The program runs under LOCALE; its game window's title is REMAINING-PREFIX
// and the count of misplaced tiles.

#include "e2e/EndToEndGame.h"
#include "e2e/PlaySteps.h"
#include "e2e/gnome/GnomeDesktop.h"
#include "e2e/kwin/KWinDesktop.h"
#include "e2e/wayland/WaylandDesktop.h"
#include "e2e/x11/XDesktop.h"
#include "testing/PrivateHome.h"

#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace {

int Usage(char const* program)
{
    std::fprintf(stderr,
        "usage: %s INSTALLED-TREE APP-ID OUTPUT-DIR LOCALE REMAINING-PREFIX x11 XVFB XDOTOOL\n"
        "       %s INSTALLED-TREE APP-ID OUTPUT-DIR LOCALE REMAINING-PREFIX wayland SWAY GRIM SCALE\n"
        "       %s INSTALLED-TREE APP-ID OUTPUT-DIR LOCALE REMAINING-PREFIX gnome GNOME-SHELL DBUS-DAEMON PIPEWIRE\n"
        "       %s INSTALLED-TREE APP-ID OUTPUT-DIR LOCALE REMAINING-PREFIX kwin KWIN DBUS-DAEMON\n",
        program, program, program, program);
    return 2;
}

}

int main(int argc, char** argv)
{
    if (argc < 7)
        return Usage(argv[0]);
    std::string_view const desktop = argv[6];
    std::filesystem::path const output = std::filesystem::absolute(argv[3]);
    std::function<std::unique_ptr<Desktop>(QSize)> start;
    // The X11 game closes its windows with the desktop's keys, the Wayland
    // game with their close buttons, so that both ways are played.
    bool const closesWithKeys = desktop == "x11";
    if (desktop == "x11" && argc == 9) {
        start = [output, programs = XPrograms { argv[7], argv[8] }](QSize screen) {
            return std::make_unique<XDesktop>(programs, screen, output);
        };
    } else if (desktop == "wayland" && argc == 10) {
        start = [output, programs = WaylandPrograms { argv[7], argv[8] }, scale = std::stoi(argv[9])](QSize screen) {
            return std::make_unique<WaylandDesktop>(programs, screen, scale, output);
        };
    } else if (desktop == "gnome" && argc == 10) {
        start = [output, programs = GnomePrograms { argv[7], argv[8], argv[9] }](QSize screen) {
            return std::make_unique<GnomeDesktop>(programs, screen, output);
        };
    } else if (desktop == "kwin" && argc == 9) {
        start = [output, programs = KWinPrograms { argv[7], argv[8] }](QSize screen) {
            return std::make_unique<KWinDesktop>(programs, screen, output);
        };
    } else {
        return Usage(argv[0]);
    }
    // The program, and every process the test starts, keep what they write
    // (the file dialog's history) in a home of the test's own.
    PrivateHome const home;
    // Only for the image file formats; the test itself shows nothing.
    QCoreApplication application(argc, argv);
    std::filesystem::create_directories(output);
    EndToEndGame game({ argv[1], argv[2], output, start, argv[4], argv[5], closesWithKeys });

    return PlaySteps(game, output);
}
