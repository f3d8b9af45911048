// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/PreviewBenchmarks.h"

#include "bench/BenchWindows.h"
#include "bench/Measures.h"
#include "picture/PictureLoading.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "ui/StartUnit.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The start window, shown, with its picture area painted once.
TImage& ShownPictureArea()
{
    OpenWindows();
    TImage& area = *StartForm->SelectedImage;
    StartForm->show();
    // A window paints only once the display has exposed it.
    while (!StartForm->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    area.repaint();
    return area;
}

// What a click on the picture area does once the file is chosen, and the
// area's first paint of the new picture.
void LoadAndShow(TImage& area, std::string const& fileName)
{
    LoadPictureFile(fileName, area.Picture(), *StartForm->JpegImage, { area.DeviceSize(), StartForm->BoardScreen() });
    area.repaint();
}

void Shown(benchmark::State& state, std::string const& fileName)
{
    TImage& area = ShownPictureArea();
    try {
        // The first load is measured alone, so its memory is the picture's and
        // not also the previous picture's, still held while the next loads.
        PeakMemory const first;
        HeldMemory const held;
        LoadAndShow(area, fileName);
        state.counters["peak_MB"] = first.MegabytesAbove();
        state.counters["held_MB"] = held.Megabytes();
        area.Picture().Assign(TBitmap());
        double const start = ProcessorSeconds();
        for (auto _ : state)
            LoadAndShow(area, fileName);
        double const seconds = (ProcessorSeconds() - start) / static_cast<double>(state.iterations());
        if (double const stream = StreamTimes()[fileName].Mean(); stream > 0)
            state.counters["x_stream"] = seconds / stream;
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
    }
    area.Picture().Assign(TBitmap());
}

void FirstPaint(benchmark::State& state, std::string const& fileName)
{
    TImage& area = ShownPictureArea();

    try {
        PeakMemory const loading;
        auto const start = std::chrono::steady_clock::now();
        LoadPictureFile(fileName, area.Picture(), *StartForm->JpegImage, {});
        state.counters["load_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["load_peak_MB"] = loading.MegabytesAbove();
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }

    PeakMemory const painting;
    for (auto _ : state) {
        area.Picture().Changed(); // the next paint is a first paint again
        area.repaint();
    }
    state.counters["paint_peak_MB"] = painting.MegabytesAbove();
    // The picture goes, so the next file's memory is measured alone.
    area.Picture().Assign(TBitmap());
}

}

void RegisterPreviewBenchmarks(std::vector<std::string> const& fileNames)
{
    for (std::string const& fileName : fileNames) {
        benchmark::RegisterBenchmark(("shown/" + BaseName(fileName)).c_str(), Shown, fileName)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("preview/" + BaseName(fileName)).c_str(), FirstPaint, fileName)->Unit(benchmark::kMillisecond);
    }
}
