#include "DesktopSession.h"

#include "EndToEndFailure.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto StartPatience = 15s;

// The test run's own display, bus and toolkit settings, which a desktop
// session's programs do not see.
constexpr char const* Inherited[] = { "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "XAUTHORITY", "SESSION_MANAGER", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "LANGUAGE", "LC_ALL", "LC_MESSAGES" };

}

DesktopSession::DesktopSession(SessionPrograms const& programs, QSize screen, QString const& outputDir)
    : m_home(QDir::tempPath() + "/morvane-session-XXXXXX")
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    if (!m_home.isValid())
        throw EndToEndFailure("cannot make the session's home directory");
    // The runtime directory holds the accessibility bus's socket: private, and
    // a short path, as socket paths must be.
    QString const runtime = m_home.filePath("run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (char const* name : Inherited)
        m_environment.remove(name);
    m_environment.insert("HOME", m_home.path());
    m_environment.insert("XDG_RUNTIME_DIR", runtime);

    m_xServer = std::make_unique<SessionProcess>(programs.Xvfb,
        QStringList { "-displayfd", "1", "-screen", "0",
            QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp", "-noreset" },
        m_environment, outputDir + "/xvfb.log", SessionProcess::Output::ToCaller);
    std::string const display = ":" + m_xServer->FirstLine(StartPatience);
    m_environment.insert("DISPLAY", QString::fromStdString(display));
    m_windows = std::make_unique<ManagedWindows>(display);

    m_sessionBus = std::make_unique<SessionProcess>(programs.DBusDaemon,
        QStringList { "--session", "--nofork", "--print-address=1" }, m_environment, outputDir + "/session-bus.log",
        SessionProcess::Output::ToCaller);
    m_environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(m_sessionBus->FirstLine(StartPatience)));

    m_accessibilityBus = std::make_unique<SessionProcess>(programs.AtSpiBusLauncher, QStringList { "--launch-immediately" },
        m_environment, outputDir + "/accessibility-bus.log");
    m_windowManager = std::make_unique<SessionProcess>(programs.Openbox, QStringList { "--sm-disable" }, m_environment,
        outputDir + "/openbox.log");
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    while (!m_windows->WindowManagerRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("openbox did not start: " + m_windowManager->Log());
        std::this_thread::sleep_for(20ms);
    }
}

DesktopSession::~DesktopSession() = default;
