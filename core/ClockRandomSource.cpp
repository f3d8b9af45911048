// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ClockRandomSource.h"

#include <cassert>
#include <chrono>
#include <utility>

// Draws from a Mersenne Twister seeded with the clock's reading at each Reseed; between reseeds
// the draws follow from that seed alone.
int64_t ClockRandomSource::WallClockMilliseconds()
{
    auto const now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

ClockRandomSource::ClockRandomSource(Clock clock)
    : m_clock(std::move(clock))
{
}

void ClockRandomSource::Reseed()
{
    m_engine.seed(static_cast<std::mt19937::result_type>(m_clock()));
}

int32_t ClockRandomSource::Next(int32_t n)
{
    assert(n > 0);
    // Both bounds of the distribution are inclusive, hence n - 1.
    return std::uniform_int_distribution<int32_t>(0, n - 1)(m_engine);
}
