#include "PictureBenchmarks.h"
#include "PreviewBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char const* Usage = "usage: morvane-bench [--benchmark_...] [--screen=WIDTHxHEIGHT] PICTURE...\n"
                              "  --screen  the screen whose board is cut (default 1920x1080)\n";

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv); // takes the --benchmark_ flags out of argv
    int32_t screenWidth = 1920, screenHeight = 1080;
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument.starts_with("--screen=")) {
            if (std::sscanf(argument.c_str(), "--screen=%dx%d", &screenWidth, &screenHeight) != 2) {
                std::fputs(Usage, stderr);
                return 2;
            }
        } else if (argument.starts_with("-")) {
            std::fputs(Usage, stderr);
            return 2;
        } else {
            pictures.push_back(argument);
        }
    }
    RegisterPictureBenchmarks(pictures, screenWidth, screenHeight);
    RegisterPreviewBenchmarks(pictures);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
