#include "ClockRandomSource.h"

#include <cassert>
#include <chrono>

void ClockRandomSource::Reseed()
{
    auto const now = std::chrono::system_clock::now().time_since_epoch();
    auto const milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    m_engine.seed(static_cast<std::mt19937::result_type>(milliseconds));
}

int32_t ClockRandomSource::Next(int32_t n)
{
    assert(n > 0);
    return std::uniform_int_distribution<int32_t>(0, n - 1)(m_engine);
}
