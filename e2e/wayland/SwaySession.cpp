// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/SwaySession.h"

#include "e2e/EndToEndFailure.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The limit for both sockets together, counted from the first look for them.
constexpr auto StartPatience = 15s;

}

// The steps build on one another: the configuration must be on disk before sway is started with
// it, and the IPC client can connect only once WaitForSockets has filled in the path. If a step
// throws, the members made so far are destroyed, the sway process among them.
SwaySession::SwaySession(std::string const& sway, QSize screen, int scale, std::filesystem::path const& outputDir)
    : m_folder("morvane-sway", "sway, which refuses root")
{
    WriteConfiguration(screen, scale);
    m_folder.Own(m_folder.Path() / "sway.config");

    QProcessEnvironment environment = m_folder.CompositorEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", NoSessionBus());
    // No display hardware and no graphics driver: an output in memory, drawn
    // by the processor, and no input device but the ones a client plugs in.
    environment.insert("WLR_BACKENDS", "headless");
    // The one output that the "output *" line of the configuration sets up.
    environment.insert("WLR_HEADLESS_OUTPUTS", "1");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    m_sway = std::make_unique<ChildProcess>(sway,
        std::vector<std::string> { "--config", (m_folder.Path() / "sway.config").string() }, environment,
        (outputDir / "sway.log").string(), ChildProcess::Output::ToLog, m_folder.User());
    WaitForSockets();
    m_ipc = std::make_unique<SwayIpc>(m_ipcSocket);
}

// The IPC client goes before the compositor it talks to. The folder is the first member declared
// and so is destroyed last, after the process that uses it has gone.
SwaySession::~SwaySession()
{
    m_ipc.reset();
    m_sway.reset();
}

QProcessEnvironment SwaySession::ProgramEnvironment(QProcessEnvironment environment) const
{
    environment = m_folder.ProgramEnvironment(std::move(environment), m_waylandSocket);
    // Inserted last, so that it replaces a bus address that came in with the caller's environment.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", NoSessionBus());
    return environment;
}

// An address that is set but names a socket nobody here creates: a program that tries the bus
// fails to connect and does not go looking for another.
QString SwaySession::NoSessionBus() const
{
    return "unix:path=" + QString::fromStdString((m_folder.Runtime() / "no-session-bus").string());
}

// The resolution is in device pixels: a screen of 1280x720 at scale 2 is written as 2560x1440 with
// scale 2, which sway lays out as 1280x720 logical pixels again.
void SwaySession::WriteConfiguration(QSize screen, int scale) const
{
    std::ofstream configuration(m_folder.Path() / "sway.config");
    // sway marks a window that asks to be activated as urgent and leaves the
    // keyboard where it is, unless told to follow such a request, as a player
    // may tell it.
    configuration << "# The test's session: no X11 programs, one output, the keyboard focus moved by clicks only\n"
                  << "# and by a program's activation of its own window.\n"
                  << "xwayland disable\n"
                  << "focus_on_window_activation focus\n"
                  << "output * resolution " << screen.width() * scale << "x" << screen.height() * scale << " scale "
                  << scale << "\n"
                  << "focus_follows_mouse no\n";
    // A file that did not open and a write that failed both leave the stream in a failed state, so
    // one check does for both.
    if (!configuration)
        throw EndToEndFailure("cannot write sway's configuration in " + m_folder.Path().string());
}

// Looks into the runtime folder every 20 ms, as sway picks the sockets' names itself. A path found
// in one pass is kept while the other is still awaited.
void SwaySession::WaitForSockets()
{
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    while (m_waylandSocket.empty() || m_ipcSocket.empty()) {
        // Asked before the deadline, so that a sway that has ended is reported at once with its
        // log and not as a timeout.
        if (m_sway->Wait(0ms))
            throw EndToEndFailure("sway ended with " + m_sway->Ending() + ": " + m_sway->Log());
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("sway made no sockets within 15 s: " + m_sway->Log());
        std::this_thread::sleep_for(20ms);
        for (std::filesystem::directory_entry const& entry : std::filesystem::directory_iterator(m_folder.Runtime())) {
            std::string const name = entry.path().filename().string();
            // The compositor keeps a lock file next to its socket ("wayland-1.lock" by
            // "wayland-1"), which the prefix alone would let through.
            if (!entry.is_socket())
                continue;
            if (name.starts_with("wayland-"))
                m_waylandSocket = entry.path().string();
            else if (name.starts_with("sway-ipc."))
                m_ipcSocket = entry.path().string();
        }
    }
}
