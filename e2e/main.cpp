// Plays a whole game with the installed program on a virtual X screen and
// reports the first step that does not do what it says.
//
// Usage: morvane-end-to-end INSTALLED-TREE APP-ID OUTPUT-DIR XVFB XDOTOOL

#include "EndToEndGame.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s INSTALLED-TREE APP-ID OUTPUT-DIR XVFB XDOTOOL\n", argv[0]);
        return 2;
    }
    // Only for the image file formats; the test itself shows nothing.
    QCoreApplication application(argc, argv);
    std::filesystem::path const output = argv[3];
    std::filesystem::create_directories(output);
    std::filesystem::remove(output / "failure.png");
    EndToEndGame game({ argv[1], argv[2], output, argv[4], argv[5] });

    auto const start = std::chrono::steady_clock::now();
    for (EndToEndGame::Step const& step : EndToEndGame::Steps()) {
        std::printf("step: %s\n", step.Name);
        std::fflush(stdout);
        try {
            (game.*step.Run)();
        } catch (std::exception const& error) {
            std::fprintf(stderr, "FAILED at step \"%s\": %s\n", step.Name, error.what());
            if (std::optional<std::filesystem::path> const screen = game.SaveScreen())
                std::fprintf(stderr, "The screen at that moment: %s\n", screen->c_str());
            std::string const log = game.ProgramLog();
            if (!log.empty())
                std::fprintf(stderr, "The program's output:\n%s\n", log.c_str());
            return 1;
        }
    }
    auto const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("passed: %zu steps in %.1f s\n", EndToEndGame::Steps().size(), seconds);
    return 0;
}
