// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The source of the shuffle's draws. The game uses a clock-seeded generator;
// tests pass a scripted one to pin the order of the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Called once at the start of every game, before its first draw.
    virtual void Reseed() = 0;

    // An integer drawn uniformly from 0 to n - 1; n > 0.
    virtual int32_t Next(int32_t n) = 0;
};
