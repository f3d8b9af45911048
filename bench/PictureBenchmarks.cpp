// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/PictureBenchmarks.h"

#include "bench/JpegFloor.h"
#include "bench/Measures.h"
#include "core/BoardSizing.h"
#include "picture/PictureLoading.h"
#include "picture/TileCutting.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/FileNames.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/PictureFile.h"

#include <QSize>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// The start window's picture area, whose size a photo is first decoded for.
constexpr QSize PictureArea { 320, 240 };

// Every floor decode of each file, across all runs, so its load can report the
// ratio to their mean.
std::map<std::string, RunTimes>& FloorTimes()
{
    static std::map<std::string, RunTimes> times;
    return times;
}

bool IsJpegName(std::string const& fileName)
{
    std::string extension = ExtractFileExt(fileName);
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg";
}

// Times a bare libjpeg decode into `times`, the first one with its peak memory.
template <typename Decode>
void BareDecode(benchmark::State& state, Decode const& decode, RunTimes& times)
{
    PeakMemory const first;
    if (!decode()) {
        state.SkipWithError("libjpeg refused the file");
        return;
    }
    state.counters["peak_MB"] = first.MegabytesAbove();
    double const start = ProcessorSeconds();
    for (auto _ : state)
        decode();
    times.Add(ProcessorSeconds() - start, state.iterations());
}

// The file's bytes, already in memory, decoded into one whole-picture buffer.
void Floor(benchmark::State& state, std::string const& fileName)
{
    QByteArray data;
    try {
        data = ReadPictureFile(fileName);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::span const bytes = ByteSpan(data);
    BareDecode(state, [bytes] { return DecodeJpegBare(bytes); }, FloorTimes()[fileName]);
}

// The file read and decoded as djpeg does, the reference of every ratio to the stream.
void Stream(benchmark::State& state, std::string const& fileName)
{
    BareDecode(state, [&fileName] { return StreamJpegFile(fileName); }, StreamTimes()[fileName]);
}

void Load(benchmark::State& state, std::string const& fileName)
{
    TJPEGImage jpegImage; // as the start window's, one for every load
    double const start = ProcessorSeconds();
    for (auto _ : state) {
        try {
            // The previous picture goes when the next is in, as in the game.
            TPicture picture;
            LoadPictureFile(fileName, picture, jpegImage, {});
            benchmark::DoNotOptimize(picture.Bitmap().Image().constBits());
        } catch (Exception const& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    double const seconds = (ProcessorSeconds() - start) / static_cast<double>(state.iterations());
    if (double const floor = FloorTimes()[fileName].Mean(); floor > 0)
        state.counters["x_floor"] = seconds / floor;
}

// The picture of each file loaded once for all tile sizes: all its pixels
// decoded, or, given the screen it is played on, as the game loads it for its
// picture area, a photo still compressed.
TBitmap const& LoadedBitmap(std::string const& fileName, std::optional<Screen> playedOn = {})
{
    static std::map<std::tuple<std::string, int32_t, int32_t>, TBitmap> bitmaps;
    std::tuple const key { fileName, playedOn ? playedOn->Width : 0, playedOn ? playedOn->Height : 0 };
    if (auto const known = bitmaps.find(key); known != bitmaps.end())
        return known->second;
    TPicture picture;
    TJPEGImage jpegImage;
    PictureShowing const whole;
    PictureShowing const inPictureArea { PictureArea, playedOn ? QSize(playedOn->Width, playedOn->Height) : QSize() };
    LoadPictureFile(fileName, picture, jpegImage, playedOn ? inPictureArea : whole);
    return bitmaps.emplace(key, picture.Bitmap()).first->second;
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

// Every copy of each board's bytes, so its cut can report the ratio to their
// mean; and every cut, so the deal of the same board can tell what its
// decoding adds.
std::map<std::string, RunTimes>& CopyTimes()
{
    static std::map<std::string, RunTimes> times;
    return times;
}

std::map<std::string, RunTimes>& CutTimes()
{
    static std::map<std::string, RunTimes> times;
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
    double const start = ProcessorSeconds();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CopyTimes()[key].Add(ProcessorSeconds() - start, state.iterations());
    state.counters["MB"] = static_cast<double>(board.Bytes()) / 1e6;
}

// Cuts the board `screen` allows from the picture of the file, loaded whole
// or `forPictureArea`, over and over, and returns the mean time of a cut, or
// 0 after an error. The first game after a tile-size change cuts into a list
// without memory of its own; every later game reuses it. The first cut is
// timed apart ("first_ms"), with its memory ("peak_MB").
double TimeCuts(benchmark::State& state, std::string const& fileName, bool forPictureArea, int32_t tileSize, Screen screen)
{
    TBitmap const* source = nullptr;
    try {
        source = &LoadedBitmap(fileName, forPictureArea ? std::optional(screen) : std::nullopt);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return 0;
    }
    BoardShape const shape = BoardOf(*source, tileSize, screen);
    TImageList imageList;
    Board board;
    PeakMemory const first;
    double start = ProcessorSeconds();
    CutTiles(*source, tileSize, shape.Cols, shape.Rows, imageList, board);
    state.counters["first_ms"] = (ProcessorSeconds() - start) * 1000;
    state.counters["peak_MB"] = first.MegabytesAbove();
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
    return (ProcessorSeconds() - start) / static_cast<double>(state.iterations());
}

void Cut(benchmark::State& state, std::string const& fileName, int32_t tileSize, Screen screen, std::string const& key)
{
    double const cut = TimeCuts(state, fileName, false, tileSize, screen);
    CutTimes()[key].Add(cut * static_cast<double>(state.iterations()), state.iterations());
    if (double const copy = CopyTimes()[key].Mean(); copy > 0 && cut > 0)
        state.counters["x_copy"] = cut / copy;
}

// A deal's tiles cut from the picture as the game holds it after a load for
// its picture area: a photo still compressed, whose board is decoded now.
// "x_stream" is the deal against the streaming decode of the whole file, and
// "decode_x_stream" what the deal adds to the cut of an already decoded picture.
void Deal(benchmark::State& state, std::string const& fileName, int32_t tileSize, Screen screen, std::string const& key)
{
    double const deal = TimeCuts(state, fileName, true, tileSize, screen);
    if (double const stream = StreamTimes()[fileName].Mean(); stream > 0 && deal > 0) {
        state.counters["x_stream"] = deal / stream;
        if (double const cut = CutTimes()[key].Mean(); cut > 0)
            state.counters["decode_x_stream"] = (deal - cut) / stream;
    }
}

}

void RegisterPictureBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens)
{
    for (std::string const& fileName : fileNames) {
        std::string const name = BaseName(fileName);
        // The floors run first, so the load and deals after them can report the ratio.
        if (IsJpegName(fileName)) {
            benchmark::RegisterBenchmark(("stream/" + name).c_str(), Stream, fileName)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("floor/" + name).c_str(), Floor, fileName)->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("load/" + name).c_str(), Load, fileName)->Unit(benchmark::kMillisecond);
        for (Screen const screen : screens) {
            for (int32_t tileSize : { 16, 32, 64, 128 }) {
                // The copy runs first, so the cut after it can report the ratio.
                std::string const key = std::to_string(screen.Width) + "x" + std::to_string(screen.Height) + "/" + std::to_string(tileSize) + "/" + name;
                benchmark::RegisterBenchmark(("copy/" + key).c_str(), Copy, fileName, tileSize, screen, key)->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("cut/" + key).c_str(), Cut, fileName, tileSize, screen, key)->Unit(benchmark::kMillisecond);
                if (IsJpegName(fileName)) {
                    std::string const deal = "deal/" + name + "/" + std::to_string(screen.Width) + "x" + std::to_string(screen.Height) + "/" + std::to_string(tileSize);
                    benchmark::RegisterBenchmark(deal.c_str(), Deal, fileName, tileSize, screen, key)->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
}
