// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// One step of `Game`: what it does, as the run names it, and the member
// function that does it or throws, saying what it saw instead.
template <typename Game>
struct PlayStep {
    char const* Name;
    void (Game::*Run)();
};

// Plays `game`'s steps in order, naming each as it starts, and stops at the
// first that fails with what it saw, the screen at that moment (saved as
// failure.png in `outputDir`, where no older one is left) and the program's
// output. Returns the test's exit status: 0 when every step did what it says,
// else 1.
//
// A game has `static std::span<PlayStep<Game> const> Steps()`, and for the
// report `GrabScreen()`, the screen as it is now or nothing before there is
// one, and `ProgramLog()`.
template <typename Game>
int PlaySteps(Game& game, std::filesystem::path const& outputDir)
{
    std::filesystem::path const failureScreen = outputDir / "failure.png";
    std::filesystem::remove(failureScreen);
    auto const start = std::chrono::steady_clock::now();
    for (PlayStep<Game> const& step : Game::Steps()) {
        std::printf("step: %s\n", step.Name);
        std::fflush(stdout);
        try {
            (game.*step.Run)();
        } catch (std::exception const& error) {
            std::fprintf(stderr, "FAILED at step \"%s\": %s\n", step.Name, error.what());
            std::optional<QImage> screen;
            try {
                screen = game.GrabScreen();
            } catch (std::exception const&) {
                // A screen that cannot be read leaves the report without it.
            }
            if (screen && screen->save(QString::fromStdString(failureScreen.string())))
                std::fprintf(stderr, "The screen at that moment: %s\n", failureScreen.c_str());
            std::string const log = game.ProgramLog();
            if (!log.empty())
                std::fprintf(stderr, "The program's output:\n%s\n", log.c_str());
            return 1;
        }
    }
    auto const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("passed: %zu steps in %.1f s\n", Game::Steps().size(), seconds);
    return 0;
}
