// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RandomSource.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Hands out a fixed list of draws and records every request, so a test can pin
// both what the shuffle draws and in which order it asks.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<int32_t> draws = {})
        : m_draws(std::move(draws))
    {
    }

    void Reseed() override { ++ReseedCount; }

    int32_t Next(int32_t n) override
    {
        RequestedRanges.push_back(n);
        if (m_next >= m_draws.size())
            return 0;
        int32_t const value = m_draws[m_next++];
        if (value < 0 || value >= n)
            throw std::out_of_range("scripted draw outside the requested range");
        return value;
    }

    int ReseedCount = 0;
    std::vector<int32_t> RequestedRanges;

private:
    std::vector<int32_t> m_draws;
    std::size_t m_next = 0;
};
