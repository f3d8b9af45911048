#pragma once

#include "RandomSource.h"

#include <random>

// Reseeds from the wall clock in milliseconds at every game, so each game's
// board depends on the moment it starts.
class ClockRandomSource final : public RandomSource {
public:
    void Reseed() override;
    int32_t Next(int32_t n) override;

private:
    std::mt19937 m_engine;
};
