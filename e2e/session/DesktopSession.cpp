// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/DesktopSession.h"

#include "e2e/EndToEndFailure.h"
#include "e2e/x11/XSession.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Granted separately to the bus's address line and to the window manager's announcement, not
// shared between them.
constexpr auto StartPatience = 15s;

// The test run's own display, bus and toolkit settings, which a desktop
// session's programs do not see.
std::vector<std::string> const Inherited { "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "XAUTHORITY", "SESSION_MANAGER", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "LANGUAGE", "LC_ALL", "LC_MESSAGES" };

}

// Fills m_environment step by step while starting the parts, so each child process is started with
// just the entries inserted before it; moving a start above an insert takes that setting away from
// it.
DesktopSession::DesktopSession(SessionPrograms const& programs, QSize screen, std::string const& outputDir)
    : m_home(QDir::tempPath() + "/morvane-session-XXXXXX")
    , m_environment(EnvironmentWith(Inherited))
{
    if (!m_home.isValid())
        throw EndToEndFailure("cannot make the session's home directory");
    // The runtime directory holds the accessibility bus's socket: private, and
    // a short path, as socket paths must be.
    QString const runtime = m_home.filePath("run");
    QDir().mkpath(runtime);
    // mkpath leaves the mode to the umask, so owner-only access is set explicitly.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_environment.insert("HOME", m_home.path());
    m_environment.insert("XDG_RUNTIME_DIR", runtime);

    m_screen = std::make_unique<VirtualScreen>(programs.Xvfb, screen.width(), screen.height(), 24, outputDir + "/xvfb.log");
    // The display's name is known only once the screen exists. It has to be in the environment
    // before the bus starts, because services the bus activates inherit the bus daemon's
    // environment.
    m_environment.insert("DISPLAY", QString::fromStdString(m_screen->Display()));
    m_windows = std::make_unique<ManagedWindows>(m_screen->Display());
    m_keyboard = std::make_unique<XDoTool>(programs.XDoTool, m_screen->Display(), outputDir + "/xdotool.log");

    // --nofork keeps the daemon in the process held here, and --print-address=1 writes its address
    // to standard output, where ReadLine picks it up.
    m_sessionBus = std::make_unique<ChildProcess>(programs.DBusDaemon,
        std::vector<std::string> { "--session", "--nofork", "--print-address=1" }, m_environment,
        outputDir + "/session-bus.log", ChildProcess::Output::ToTest);
    std::string const address = m_sessionBus->ReadLine(StartPatience);
    if (address.empty())
        throw EndToEndFailure("the session bus did not start: " + m_sessionBus->Log());
    // The accessibility bus launcher registers its name on this bus, so the address goes in before
    // it is started.
    m_environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(address));

    m_accessibilityBus = std::make_unique<ChildProcess>(programs.AtSpiBusLauncher,
        std::vector<std::string> { "--launch-immediately" }, m_environment, outputDir + "/accessibility-bus.log");
    m_windowManager = std::make_unique<ChildProcess>(
        programs.Openbox, std::vector<std::string> { "--sm-disable" }, m_environment, outputDir + "/openbox.log");
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    // Starting the process is not enough: windows are listed and framed only once the manager has
    // taken over the screen, so the constructor polls until it announces itself.
    while (!m_windows->WindowManagerRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("openbox did not start: " + m_windowManager->Log());
        std::this_thread::sleep_for(20ms);
    }
}

// m_home is declared first and so destroyed last: the directory goes only after the members
// holding the processes have been released.
DesktopSession::~DesktopSession() = default;

QImage DesktopSession::GrabScreen() const
{
    return XSession(m_screen->Display()).GrabScreen();
}
