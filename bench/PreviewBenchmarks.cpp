// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/PreviewBenchmarks.h"

#include "bench/BenchWindows.h"
#include "picture/PictureLoading.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "ui/StartUnit.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
double StatusBytes(std::string const& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}

// The peak of resident memory from now on, measured against what is resident
// now: the kernel forgets the earlier peak when asked to.
class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_resident = StatusBytes("VmRSS");
    }

    // Millions of bytes above the resident memory at the start.
    double MegabytesAbove() const { return (StatusBytes("VmHWM") - m_resident) / 1e6; }

private:
    double m_resident;
};

std::string BaseName(std::string const& fileName)
{
    return fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
}

void FirstPaint(benchmark::State& state, std::string const& fileName)
{
    OpenWindows();
    TImage& area = *StartForm->SelectedImage;
    StartForm->show();
    // A window paints only once the display has exposed it.
    while (!StartForm->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    area.repaint();

    try {
        PeakMemory const loading;
        auto const start = std::chrono::steady_clock::now();
        LoadPictureFile(fileName, area.Picture(), *StartForm->JpegImage);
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
    for (std::string const& fileName : fileNames)
        benchmark::RegisterBenchmark(("preview/" + BaseName(fileName)).c_str(), FirstPaint, fileName)->Unit(benchmark::kMillisecond);
}
