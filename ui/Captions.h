// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts the windows make of the game's numbers.

// The game window's caption is this prefix and the count of misplaced cells.
inline constexpr std::string_view RemainingCaptionPrefix = "Осталось: ";

// "Осталось: " and `remaining` in decimal.
std::string RemainingCaption(int32_t remaining);

// A pair of sizes as the labels show them: "800x600", no spaces.
std::string SizePairCaption(int32_t first, int32_t second);
