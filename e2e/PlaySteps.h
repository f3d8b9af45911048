// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

// Plays `game`'s steps in order, naming each as it starts, and stops at the
// first that fails with what it saw, the screen at that moment and the
// program's output. Returns the test's exit status: 0 when every step did what
// it says, else 1.
//
// A game has `static std::span<Step const> Steps()`, each step a `Name` and a
// member function `Run`, and `SaveScreen()` and `ProgramLog()` for the report.
template <typename Game>
int PlaySteps(Game& game)
{
    auto const start = std::chrono::steady_clock::now();
    for (typename Game::Step const& step : Game::Steps()) {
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
    std::printf("passed: %zu steps in %.1f s\n", Game::Steps().size(), seconds);
    return 0;
}
