// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/PictureBenchmarks.h"
#include "bench/PreviewBenchmarks.h"
#include "bench/WholeDealBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char const* Usage = "usage: morvane-bench [--benchmark_...] [--screen=WIDTHxHEIGHT]... PICTURE...\n"
                              "  --screen  a screen whose board is cut, once for each given\n"
                              "            (default 1920x1080, 2560x1440 and 3840x2160)\n";

}

// Turns the command line into a list of pictures and a list of screens, then registers and runs.
// Initialize has to come first: an argument starting with "-" that it leaves in place, other than
// --screen=, ends the run with the usage text and exit code 2. Registration has to come before
// RunSpecifiedBenchmarks, which runs what is registered by then.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv); // takes the --benchmark_ flags out of argv
    std::vector<Screen> screens;
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument.starts_with("--screen=")) {
            Screen screen;
            // sscanf returns how many numbers it converted, so "--screen=1920" yields 1 and is
            // refused, as is a side of zero or less.
            if (std::sscanf(argument.c_str(), "--screen=%dx%d", &screen.Width, &screen.Height) != 2 || screen.Width <= 0 || screen.Height <= 0) {
                std::fputs(Usage, stderr);
                return 2;
            }
            screens.push_back(screen);
        } else if (argument.starts_with("-")) {
            std::fputs(Usage, stderr);
            return 2;
        } else {
            pictures.push_back(argument);
        }
    }
    // The defaults fill an empty list only: one --screen=1280x1024 leaves just that screen.
    if (screens.empty())
        screens = { { 1920, 1080 }, { 2560, 1440 }, { 3840, 2160 } };
    RegisterPictureBenchmarks(pictures, screens);
    RegisterPreviewBenchmarks(pictures);
    RegisterWholeDealBenchmarks(pictures, screens);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
