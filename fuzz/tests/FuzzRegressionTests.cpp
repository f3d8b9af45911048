// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Inputs live in a folder named after the target that found them; a file is
// replayed through its own target, where it once crashed, leaked or hung.
struct Target {
    char const* Folder;
    void (*Body)(std::span<uint8_t const>);
};

std::vector<uint8_t> ReadAll(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

}

TEST(FuzzRegressions, everyInputThatOnceBrokeAFuzzTargetNowGivesAPictureOrAClearError)
{
    std::array const targets {
        Target { "jpeg", FuzzJpegDecoding },
        Target { "exif", FuzzExifOrientation },
        Target { "loading", FuzzPictureLoading },
        Target { "tiles", FuzzTileCutting },
    };
    for (Target const& target : targets) {
        std::filesystem::path const folder = std::filesystem::path(MORVANE_FUZZ_REGRESSIONS) / target.Folder;
        if (!std::filesystem::is_directory(folder))
            continue;
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            target.Body(ReadAll(entry.path())); // aborts, naming the broken promise, on a fault
        }
    }
}
