// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Measures.h"

#include <ctime>
#include <malloc.h>
#include <fstream>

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

// Bytes the allocator has handed out and not had back, in its own heap and in
// blocks mapped on their own.
double AllocatedBytes()
{
    struct mallinfo2 const info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

}

double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::map<std::string, RunTimes>& StreamTimes()
{
    static std::map<std::string, RunTimes> times;
    return times;
}

PeakMemory::PeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    m_resident = StatusBytes("VmRSS");
}

double PeakMemory::MegabytesAbove() const
{
    return (StatusBytes("VmHWM") - m_resident) / 1e6;
}

HeldMemory::HeldMemory()
    : m_allocated(AllocatedBytes())
{
}

double HeldMemory::Megabytes() const
{
    return (AllocatedBytes() - m_allocated) / 1e6;
}

std::string BaseName(std::string const& fileName)
{
    return fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
}
