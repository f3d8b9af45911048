// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/PictureBenchmarks.h"

#include <string>
#include <vector>

// Registers, for each picture file, screen and tile size,
// deal/whole/<file name>/<screen>/<tile size>: what pressing Start costs once
// the file is loaded as the start window loads it, until the board is on the
// display: showing the game window, whose showing cuts the tiles and shuffles
// them, and the board's first paint; closing the window after it is timed
// too, as it only forgets the tiles. Times are the whole process's processor
// time, the toolkit's own threads included. "first_ms" is the first deal, at
// a tile size the window has not dealt before, so that its tile list and its
// board's paint buffer are taken afresh; "peak_MB" is that deal's memory. The
// allocator may hand them memory the process already has: what the system
// charges for memory a process has never had, on the first deal of a freshly
// started game, shows only in a new process.
void RegisterWholeDealBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens);
