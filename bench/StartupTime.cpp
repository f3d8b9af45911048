// SPDX-License-Identifier: GPL-3.0-or-later
// Measures how long programs take from being started to showing their first
// window: mapped on the X display and painted. The programs are run in turn,
// RUNS times each, on the display named by DISPLAY, each ended once its window
// is shown; the first run of each only warms the caches and is not counted.
// Besides the wall time it reports the CPU time the program's threads had used
// by then, which other work on a busy machine disturbs far less.
//
// Usage: morvane-startup-time RUNS PROGRAM...

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(20);

pid_t Start(std::string const& program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = { const_cast<char*>(program.c_str()), nullptr };
    pid_t pid = 0;
    int const failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Nanoseconds the threads of `pid` have spent on a CPU so far.
double CpuTimeOf(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (auto const& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double running = 0;
        if (schedstat >> running)
            total += running;
    }
    return total;
}

struct StartTimes {
    double WallMs = 0;
    double CpuMs = 0;
};

// A window may be gone, or be input-only, by the time it is watched; such a
// window shows nothing, so its errors do not matter.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Watches the display for a new top-level window being mapped and painted.
class WindowWatch {
public:
    WindowWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        int error = 0;
        if (!m_display)
            throw std::runtime_error("cannot open the display; set DISPLAY");
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            throw std::runtime_error("the display has no DAMAGE extension");
        XSetErrorHandler(IgnoreError);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, True);
    }
    ~WindowWatch() { XCloseDisplay(m_display); }
    WindowWatch(WindowWatch const&) = delete;
    WindowWatch& operator=(WindowWatch const&) = delete;

    // From starting `program` to its first window's first paint.
    StartTimes TimeToFirstWindow(std::string const& program)
    {
        XSync(m_display, True);
        std::set<Window> mapped;
        std::vector<Damage> damages;
        Clock::time_point const start = Clock::now();
        pid_t const pid = Start(program);
        std::optional<Clock::time_point> shown;
        double cpuNs = 0;
        while (!shown) {
            if (!WaitForEvent(start + Patience)) {
                Stop(pid);
                throw std::runtime_error(program + " showed no window within 20 s");
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect)
                damages.push_back(XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty));
            else if (event.type == MapNotify)
                mapped.insert(event.xmap.window);
            else if (event.type == m_damageEvent + XDamageNotify
                && mapped.contains(reinterpret_cast<XDamageNotifyEvent&>(event).drawable)) {
                shown = Clock::now();
                cpuNs = CpuTimeOf(pid);
            }
        }
        Stop(pid);
        for (Damage const damage : damages)
            XDamageDestroy(m_display, damage);
        return { std::chrono::duration<double, std::milli>(*shown - start).count(), cpuNs / 1e6 };
    }

private:
    bool WaitForEvent(Clock::time_point deadline)
    {
        while (!XPending(m_display)) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&connection, 1, static_cast<int>(left));
        }
        return true;
    }

    Display* m_display;
    int m_damageEvent = 0;
};

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    size_t const middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

}

int main(int argc, char** argv)
{
    int const runs = argc > 2 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> const programs(argv + 2, argv + argc);
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> cpuTimes(programs.size());
    try {
        WindowWatch watch;
        for (std::string const& program : programs)
            watch.TimeToFirstWindow(program);
        for (int run = 0; run < runs; ++run) {
            for (size_t i = 0; i < programs.size(); ++i) {
                StartTimes const measured = watch.TimeToFirstWindow(programs[i]);
                times[i].push_back(measured.WallMs);
                cpuTimes[i].push_back(measured.CpuMs);
            }
        }
    } catch (std::exception const& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-40s median %6.1f ms, fastest %6.1f ms", programs[i].c_str(), Median(times[i]),
            *std::min_element(times[i].begin(), times[i].end()));
        if (i > 0)
            std::printf(", %.2f x the first", Median(times[i]) / Median(times[0]));
        std::printf("; CPU median %6.1f ms", Median(cpuTimes[i]));
        if (i > 0)
            std::printf(", %.2f x the first", Median(cpuTimes[i]) / Median(cpuTimes[0]));
        std::printf("\n");
    }
    return 0;
}
