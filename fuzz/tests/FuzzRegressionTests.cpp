#include "FuzzTargets.h"

#include <gtest/gtest.h>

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

class FuzzRegressions : public testing::TestWithParam<Target> { };

}

TEST_P(FuzzRegressions, everyInputThatOnceBrokeATargetNowGivesAPictureOrAClearError)
{
    std::filesystem::path const folder = std::filesystem::path(MORVANE_FUZZ_REGRESSIONS) / GetParam().Folder;
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no regression inputs in " << folder;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> const data = ReadAll(entry.path());
        GetParam().Body(data); // aborts, naming the broken promise, on a fault
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions,
    testing::Values(Target { "jpeg", FuzzJpegDecoding }, Target { "loading", FuzzPictureLoading },
        Target { "tiles", FuzzTileCutting }),
    [](testing::TestParamInfo<Target> const& param) { return std::string(param.param.Folder); });
