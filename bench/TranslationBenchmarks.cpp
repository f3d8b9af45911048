// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the game's catalogue for the locale, which start-up does before
// anything else: a catalogue found and read (English), none for a language
// without one (German), and none looked for (the C locale).

#include "ui/GameTranslation.h"

#include <QLocale>
#include <QTranslator>

#include <benchmark/benchmark.h>

namespace {

void LoadCatalogue(benchmark::State& state, char const* locale)
{
    QLocale const chosen(locale);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadGameTranslation(chosen, MORVANE_BUILD_TRANSLATIONS_DIR));
}

}

BENCHMARK_CAPTURE(LoadCatalogue, en_US, "en_US")->Name("startup/catalogue/en_US")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, de_DE, "de_DE")->Name("startup/catalogue/de_DE")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, C, "C")->Name("startup/catalogue/C")->Unit(benchmark::kMicrosecond);
