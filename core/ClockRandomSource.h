// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RandomSource.h"

#include <cstdint>
#include <functional>
#include <random>

// Reseeds from the wall clock in milliseconds at every game, so each game's
// board depends on the moment it starts.
class ClockRandomSource final : public RandomSource {
public:
    // The time of day (UTC) in milliseconds since the epoch.
    using Clock = std::function<int64_t()>;
    static int64_t WallClockMilliseconds();

    // A test passes a clock of its own to deal at chosen moments.
    explicit ClockRandomSource(Clock clock = WallClockMilliseconds);

    void Reseed() override;
    int32_t Next(int32_t n) override;

private:
    Clock m_clock;
    std::mt19937 m_engine;
};
