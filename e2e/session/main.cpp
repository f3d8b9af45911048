// Plays a whole game with the installed program the way a blind player does,
// in a desktop session of the test's own, and reports the first step that does
// not do what it says.
//
// Usage: morvane-screen-reader-game INSTALLED-TREE OUTPUT-DIR XVFB DBUS-DAEMON
//        AT-SPI-BUS-LAUNCHER OPENBOX XDOTOOL

#include "ScreenReaderGame.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s INSTALLED-TREE OUTPUT-DIR XVFB DBUS-DAEMON AT-SPI-BUS-LAUNCHER OPENBOX XDOTOOL\n",
            argv[0]);
        return 2;
    }
    // For the processes and the pictures; the test itself shows nothing.
    QCoreApplication application(argc, argv);
    std::string const output = QDir(argv[2]).absolutePath().toStdString();
    QDir().mkpath(QString::fromStdString(output));
    ScreenReaderGame game({ argv[1], output, { argv[3], argv[4], argv[5], argv[6] }, argv[7] });

    auto const start = std::chrono::steady_clock::now();
    for (ScreenReaderGame::Step const& step : ScreenReaderGame::Steps()) {
        std::printf("step: %s\n", step.Name);
        std::fflush(stdout);
        try {
            (game.*step.Run)();
        } catch (std::exception const& error) {
            std::fprintf(stderr, "FAILED at step \"%s\": %s\n", step.Name, error.what());
            if (std::optional<std::string> const screen = game.SaveScreen())
                std::fprintf(stderr, "The screen at that moment: %s\n", screen->c_str());
            std::string const log = game.ProgramLog();
            if (!log.empty())
                std::fprintf(stderr, "The program's output:\n%s\n", log.c_str());
            std::fprintf(stderr, "The session's logs are in %s\n", output.c_str());
            return 1;
        }
    }
    auto const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("passed: %zu steps in %.1f s\n", ScreenReaderGame::Steps().size(), seconds);
    return 0;
}
