// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/WholeDealBenchmarks.h"

#include "bench/BenchWindows.h"
#include "bench/Measures.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <benchmark/benchmark.h>

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget)
        : m_widget(widget)
    {
        m_widget.installEventFilter(this);
    }
    ~PaintCounter() override { m_widget.removeEventFilter(this); }

    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget& m_widget;
    int m_paints = 0;
};

// Shows the game window, as Start does, and returns once its board has been
// painted; then closes it again.
void DealAndClose(PaintCounter const& boardPaints)
{
    int const before = boardPaints.Paints();
    GameForm->show();
    while (boardPaints.Paints() == before)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    GameForm->close();
    QApplication::processEvents();
}

void WholeDeal(benchmark::State& state, std::string const& fileName, int32_t tileSize, Screen screen)
{
    OpenWindows();
    StartForm->BoardScreen = [screen] { return QSize(screen.Width, screen.Height); };
    try {
        StartForm->OpenPicture(fileName);
    } catch (Exception const& error) {
        state.SkipWithError(error.what());
        return;
    }
    BoardSizing& sizing = StartForm->Sizing;
    sizing.TileSize = tileSize;
    StartForm->UpdateBoardSize();
    PaintCounter const boardPaints(*GameForm->MorvaneGrid);
    // The window forgets the memory of the last board it dealt, as if it had
    // dealt none of this tile size before.
    GameForm->ImageList.SetWidth(0);
    GameForm->MorvaneGrid->SetWidth(0);

    PeakMemory const first;
    double const start = ProcessorSeconds();
    DealAndClose(boardPaints);
    state.counters["first_ms"] = (ProcessorSeconds() - start) * 1000;
    state.counters["peak_MB"] = first.MegabytesAbove();
    state.counters["tiles"] = sizing.BoardCols * sizing.BoardRows;
    for (auto _ : state)
        DealAndClose(boardPaints);
    // The picture goes, so the next file's memory is measured alone.
    StartForm->SelectedImage->Picture().Assign(TBitmap());
}

}

void RegisterWholeDealBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens)
{
    for (std::string const& fileName : fileNames) {
        for (Screen const screen : screens) {
            for (int32_t tileSize : { 16, 32, 64, 128 }) {
                std::string const name = "deal/whole/" + BaseName(fileName) + "/" + std::to_string(screen.Width) + "x" + std::to_string(screen.Height) + "/" + std::to_string(tileSize);
                benchmark::RegisterBenchmark(name.c_str(), WholeDeal, fileName, tileSize, screen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
            }
        }
    }
}
