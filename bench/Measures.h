// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the benchmarks measure with, beside the benchmark library's own clock.

// The process's processor time in seconds. Ratios are timed in processor time:
// on a shared machine, time lost to other programs would otherwise blur them.
double ProcessorSeconds();

// The time of every run of one measured thing, across all runs, so that a
// later benchmark can report its ratio to their mean.
struct RunTimes {
    double Seconds = 0;
    int64_t Runs = 0;

    void Add(double seconds, int64_t runs) { Seconds += seconds, Runs += runs; }
    // The mean of one run, or 0 when none was timed.
    double Mean() const { return Runs > 0 ? Seconds / static_cast<double>(Runs) : 0; }
};

// The streaming decode of each file (stream/<file>), by file name: what every
// decode of all of a JPEG's pixels costs at the least.
std::map<std::string, RunTimes>& StreamTimes();

// The peak of resident memory from now on, measured against what is resident
// now: the kernel forgets the earlier peak when asked to.
class PeakMemory {
public:
    PeakMemory();

    // Millions of bytes above the resident memory at the start.
    double MegabytesAbove() const;

private:
    double m_resident;
};

// The memory allocated from now on and not yet freed, as the allocator counts
// it: resident memory would also count what was freed and kept for reuse.
class HeldMemory {
public:
    HeldMemory();

    // Millions of bytes allocated since the start and still held.
    double Megabytes() const;

private:
    double m_allocated;
};

// The file's name without its folder.
std::string BaseName(std::string const& fileName);
