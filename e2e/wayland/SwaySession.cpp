// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/SwaySession.h"

#include "e2e/EndToEndFailure.h"
#include "e2e/SessionAccount.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto StartPatience = 15s;

// The test run's own display, bus and toolkit settings, which a session's
// programs do not see.
std::vector<std::string> const Inherited { "DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK", "DBUS_SESSION_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "HOME", "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" };

}

SwaySession::SwaySession(std::string const& sway, QSize screen, int scale, std::filesystem::path const& outputDir)
    : m_user(SessionAccount("sway, which refuses root"))
{
    // mkdtemp makes the folder its owner's alone, as a runtime folder must be;
    // a short path, as socket paths must be.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-sway-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw EndToEndFailure("cannot make the session's folder in " + pattern);
    m_folder = pattern;
    std::filesystem::create_directory(Runtime());
    std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all);
    std::filesystem::create_directory(Home());
    WriteConfiguration(screen, scale);
    for (std::filesystem::path const& path : { m_folder, Runtime(), Home(), m_folder / "sway.config" })
        Own(path, m_user);

    QProcessEnvironment environment = ProgramEnvironment(EnvironmentWith(Inherited));
    environment.remove("WAYLAND_DISPLAY");
    // No display hardware and no graphics driver: an output in memory, drawn
    // by the processor, and no input device but the ones a client plugs in.
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_HEADLESS_OUTPUTS", "1");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    m_sway = std::make_unique<ChildProcess>(sway, std::vector<std::string> { "--config", (m_folder / "sway.config").string() },
        environment, (outputDir / "sway.log").string(), ChildProcess::Output::ToLog, m_user);
    WaitForSockets();
    m_ipc = std::make_unique<SwayIpc>(m_ipcSocket);
}

SwaySession::~SwaySession()
{
    m_ipc.reset();
    m_sway.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

QProcessEnvironment SwaySession::ProgramEnvironment(QProcessEnvironment environment) const
{
    auto const text = [](std::filesystem::path const& path) { return QString::fromStdString(path.string()); };
    environment.remove("DISPLAY");
    environment.insert("XDG_RUNTIME_DIR", text(Runtime()));
    environment.insert("WAYLAND_DISPLAY", text(std::filesystem::path(m_waylandSocket).filename()));
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("HOME", text(Home()));
    environment.insert("XDG_CONFIG_HOME", text(Home() / ".config"));
    environment.insert("XDG_CACHE_HOME", text(Home() / ".cache"));
    environment.insert("XDG_DATA_HOME", text(Home() / ".local/share"));
    environment.insert("XDG_STATE_HOME", text(Home() / ".local/state"));
    // No session bus: without an address the bus library would start one of
    // its own (dbus-launch), which outlives the test.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + text(Runtime() / "no-session-bus"));
    return environment;
}

void SwaySession::WriteConfiguration(QSize screen, int scale) const
{
    std::ofstream configuration(m_folder / "sway.config");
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
    if (!configuration)
        throw EndToEndFailure("cannot write sway's configuration in " + m_folder.string());
}

void SwaySession::WaitForSockets()
{
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    while (m_waylandSocket.empty() || m_ipcSocket.empty()) {
        if (m_sway->Wait(0ms))
            throw EndToEndFailure("sway ended with " + m_sway->Ending() + ": " + m_sway->Log());
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("sway made no sockets within 15 s: " + m_sway->Log());
        std::this_thread::sleep_for(20ms);
        for (std::filesystem::directory_entry const& entry : std::filesystem::directory_iterator(Runtime())) {
            std::string const name = entry.path().filename().string();
            if (!entry.is_socket())
                continue;
            if (name.starts_with("wayland-"))
                m_waylandSocket = entry.path().string();
            else if (name.starts_with("sway-ipc."))
                m_ipcSocket = entry.path().string();
        }
    }
}
