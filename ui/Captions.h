// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The texts the windows make of the game's numbers.

// The game window's caption: "Осталось: " and `remaining`, the count of
// misplaced cells, in decimal, in the player's language.
std::string RemainingCaption(int32_t remaining);

// A pair of sizes as the labels show them: "800x600", no spaces.
std::string SizePairCaption(int32_t first, int32_t second);
