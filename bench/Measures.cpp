// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Measures.h"

#include <ctime>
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

std::string BaseName(std::string const& fileName)
{
    return fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
}
