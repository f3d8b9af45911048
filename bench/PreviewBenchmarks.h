// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Registers, for each picture file, preview/<file name>: the first paint of
// the start window's picture area once the file is loaded into it, as the
// player sees it after choosing the file. Its counters give the memory the
// paint takes at its peak beyond the loaded picture ("paint_peak_MB"), and,
// for scale, one load of the file: its time ("load_ms") and its peak
// ("load_peak_MB"). Memory is resident memory, in millions of bytes.
//
// And shown/<file name>: a click's load of the file as the game loads it,
// for the picture area and the primary screen's boards, and the area's first
// paint; its peak ("peak_MB"), what the loaded picture still holds afterwards
// ("held_MB"), and its time against the streaming decode ("x_stream").
void RegisterPreviewBenchmarks(std::vector<std::string> const& fileNames);
