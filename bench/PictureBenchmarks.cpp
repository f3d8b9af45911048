// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/PictureBenchmarks.h"

#include "bench/JpegFloor.h"
#include "core/BoardSizing.h"
#include "picture/PictureLoading.h"
#include "picture/TileCutting.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/FileNames.h"
#include "platform/graphics/formats/PictureFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <map>

namespace {

// Both sides of the ratio are timed in processor time: on a shared machine,
// time lost to other programs would otherwise blur it.
double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Every floor decode of each file, across all runs, so its load can report the
// ratio to their mean.
struct FloorTime {
    double Seconds = 0;
    int64_t Decodes = 0;
};

std::map<std::string, FloorTime>& FloorTimes()
{
    static std::map<std::string, FloorTime> times;
    return times;
}

std::string BaseName(std::string const& fileName)
{
    return fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
}

bool IsJpegName(std::string const& fileName)
{
    std::string extension = ExtractFileExt(fileName);
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg";
}

void Floor(benchmark::State& state, std::string const& fileName)
{
    QByteArray data;
    try {
        data = ReadPictureFile(fileName);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::span const bytes { reinterpret_cast<unsigned char const*>(data.constData()), static_cast<std::size_t>(data.size()) };
    FloorTime& floor = FloorTimes()[fileName];
    double const start = ProcessorSeconds();
    for (auto _ : state) {
        if (!DecodeJpegBare(bytes)) {
            state.SkipWithError("libjpeg refused the file");
            return;
        }
    }
    floor.Seconds += ProcessorSeconds() - start;
    floor.Decodes += state.iterations();
}

void Load(benchmark::State& state, std::string const& fileName)
{
    TJPEGImage jpegImage; // as the start window's, one for every load
    double const start = ProcessorSeconds();
    for (auto _ : state) {
        try {
            // The previous picture goes when the next is in, as in the game.
            TPicture picture;
            LoadPictureFile(fileName, picture, jpegImage);
            benchmark::DoNotOptimize(picture.Bitmap().Image().constBits());
        } catch (Exception const& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    double const seconds = (ProcessorSeconds() - start) / static_cast<double>(state.iterations());
    if (auto const floor = FloorTimes().find(fileName); floor != FloorTimes().end() && floor->second.Decodes > 0)
        state.counters["x_floor"] = seconds / (floor->second.Seconds / static_cast<double>(floor->second.Decodes));
}

// The picture of each file as the game cuts it, loaded once for all tile sizes.
TBitmap const& LoadedBitmap(std::string const& fileName)
{
    static std::map<std::string, TBitmap> bitmaps;
    if (auto const known = bitmaps.find(fileName); known != bitmaps.end())
        return known->second;
    TPicture picture;
    TJPEGImage jpegImage;
    LoadPictureFile(fileName, picture, jpegImage);
    return bitmaps.emplace(fileName, picture.Bitmap()).first->second;
}

struct BoardShape {
    int32_t TileSize = 0;
    int32_t Cols = 0;
    int32_t Rows = 0;

    std::size_t Bytes() const { return static_cast<std::size_t>(Cols) * static_cast<std::size_t>(Rows) * static_cast<std::size_t>(TileSize) * static_cast<std::size_t>(TileSize) * 4; }
};

BoardShape BoardOf(TBitmap const& source, int32_t tileSize, Screen screen)
{
    BoardSizing sizing;
    sizing.TileSize = tileSize;
    sizing.SetPicture(source.Width(), source.Height());
    sizing.UpdateBoardSize(screen.Width, screen.Height);
    return { tileSize, sizing.BoardCols, sizing.BoardRows };
}

// Every copy of each board's bytes, so its cut can report the ratio to their mean.
std::map<std::string, FloorTime>& CopyTimes()
{
    static std::map<std::string, FloorTime> times;
    return times;
}

// The floor of cutting: one memcpy of the board's bytes between two buffers
// that, like the tile list of a later game, already have their memory.
void Copy(benchmark::State& state, std::string const& fileName, int32_t tileSize, Screen screen, std::string const& key)
{
    BoardShape board;
    try {
        board = BoardOf(LoadedBitmap(fileName), tileSize, screen);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::vector<unsigned char> const from(board.Bytes(), 1);
    std::vector<unsigned char> to(board.Bytes(), 2);
    FloorTime& copy = CopyTimes()[key];
    double const start = ProcessorSeconds();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    copy.Seconds += ProcessorSeconds() - start;
    copy.Decodes += state.iterations();
    state.counters["MB"] = static_cast<double>(board.Bytes()) / 1e6;
}

void Cut(benchmark::State& state, std::string const& fileName, int32_t tileSize, Screen screen, std::string const& key)
{
    TBitmap const* source = nullptr;
    try {
        source = &LoadedBitmap(fileName);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }
    BoardShape const shape = BoardOf(*source, tileSize, screen);

    // The first game after a tile-size change cuts into a list without memory
    // of its own; every later game reuses it. The first is timed apart.
    TImageList imageList;
    Board board;
    double start = ProcessorSeconds();
    CutTiles(*source, tileSize, shape.Cols, shape.Rows, imageList, board);
    state.counters["first_ms"] = (ProcessorSeconds() - start) * 1000;
    state.counters["tiles"] = shape.Cols * shape.Rows;
    // The loop is timed whole, as the copy's is: reading the processor clock
    // (a system call) around each cut added a fifth to a small board's time.
    // Emptying the list belongs to closing the previous game, but it only
    // forgets the tiles, so it stays in the loop.
    start = ProcessorSeconds();
    for (auto _ : state) {
        imageList.Clear();
        CutTiles(*source, tileSize, shape.Cols, shape.Rows, imageList, board);
    }
    double const cutting = ProcessorSeconds() - start;
    if (auto const copy = CopyTimes().find(key); copy != CopyTimes().end() && copy->second.Decodes > 0) {
        double const perCopy = copy->second.Seconds / static_cast<double>(copy->second.Decodes);
        state.counters["x_copy"] = cutting / static_cast<double>(state.iterations()) / perCopy;
    }
}

}

void RegisterPictureBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens)
{
    for (std::string const& fileName : fileNames) {
        std::string const name = BaseName(fileName);
        // The floor runs first, so the load after it can report the ratio.
        if (IsJpegName(fileName))
            benchmark::RegisterBenchmark(("floor/" + name).c_str(), Floor, fileName)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("load/" + name).c_str(), Load, fileName)->Unit(benchmark::kMillisecond);
        for (Screen const screen : screens) {
            for (int32_t tileSize : { 16, 32, 64, 128 }) {
                // The copy runs first, so the cut after it can report the ratio.
                std::string const key = std::to_string(screen.Width) + "x" + std::to_string(screen.Height) + "/" + std::to_string(tileSize) + "/" + name;
                benchmark::RegisterBenchmark(("copy/" + key).c_str(), Copy, fileName, tileSize, screen, key)->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("cut/" + key).c_str(), Cut, fileName, tileSize, screen, key)->Unit(benchmark::kMillisecond);
            }
        }
    }
}
