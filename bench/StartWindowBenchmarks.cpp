// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the start window with a 48-megapixel photo loaded. The first paint
// scales the photo to the picture area; every later paint only copies that
// scaled copy, which is what keeps repaints fast.

#include "bench/BenchWindows.h"
#include "platform/graphics/TBitmap.h"
#include "platform/widgets/TApplication.h"
#include "ui/StartUnit.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// 8000 x 6000, with detail in both directions so scaling has work to do.
QImage const& Photo()
{
    static QImage const photo = [] {
        QImage image(8000, 6000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* const line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x * 7 + y, y * 3 - x, (x ^ y) & 0xFF);
        }
        return image;
    }();
    return photo;
}

// The start window with the 48-megapixel photo loaded, shown on the display.
// Every benchmark loads the pictures it needs, so none depends on which ran before.
TStartForm& StartWindowWithPhoto()
{
    OpenWindows();
    StartForm->SelectedImage->Picture().Assign(TBitmap(Photo()));
    StartForm->show();
    // A window paints only once the display has exposed it.
    while (!StartForm->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *StartForm;
}

void StartWindowFirstPaint(benchmark::State& state)
{
    TStartForm& form = StartWindowWithPhoto();
    for (auto _ : state) {
        form.SelectedImage->Picture().Changed();
        form.repaint();
    }
}

void StartWindowRepaint(benchmark::State& state)
{
    TStartForm& form = StartWindowWithPhoto();
    form.repaint();
    for (auto _ : state)
        form.repaint();
}

}

BENCHMARK(StartWindowFirstPaint)->Name("startWindow/firstPaint/48MP")->Unit(benchmark::kMillisecond);
BENCHMARK(StartWindowRepaint)->Name("startWindow/repaint/48MP")->Unit(benchmark::kMicrosecond);
