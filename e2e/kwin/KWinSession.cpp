// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/KWinSession.h"

#include "e2e/EndToEndFailure.h"

#include <QDBusConnectionInterface>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Brings up a private session bus, then KWin on that bus, then the test's own connection to it,
// waiting after each start because the next step needs what the last one offers. WaitUntil does
// the waiting and turns a program that ends early into an error carrying its log. The connection
// is kept by Qt under ConnectionName, from where Bus hands it to the classes that talk to KWin.
// The patience applies to each wait separately, so the three together may take up to 45 s.
constexpr auto StartPatience = 15s;

// The Wayland socket's name in the session's runtime folder.
constexpr char SocketName[] = "wayland-0";

// The name of the test's connection to the session's bus.
constexpr char ConnectionName[] = "morvane-kwin-session";

}

// When a step throws, the destructor does not run, but the members made so far are still
// destroyed, m_kwin before m_bus.
KWinSession::KWinSession(KWinPrograms const& programs, QSize screen, std::filesystem::path const& outputDir)
    : m_folder("morvane-kwin", "KWin")
    , m_waylandSocket((m_folder.Runtime() / SocketName).string())
{
    std::filesystem::path const busConfiguration = m_folder.WriteBusConfiguration("bus");
    QProcessEnvironment const environment = m_folder.CompositorEnvironment();
    // Without forking, the daemon stays the process that ChildProcess started, so WaitUntil can
    // notice its end and m_bus can stop it.
    m_bus = std::make_unique<ChildProcess>(programs.DBusDaemon,
        std::vector<std::string> { "--nofork", "--config-file=" + busConfiguration.string() }, environment,
        (outputDir / "session-bus.log").string(), ChildProcess::Output::ToLog, m_folder.User());
    // Has to be the same path as in BusAddress, which KWin, the programs and the test connect to.
    std::filesystem::path const busSocket = m_folder.Runtime() / "bus";
    WaitUntil("the session bus's socket", *m_bus, [&] { return std::filesystem::exists(busSocket); });

    std::filesystem::path const kwin = m_folder.Path() / "kwin_wayland";
    // A plain copy leaves the file capability behind.
    std::filesystem::copy_file(programs.KWin, kwin);
    m_folder.Own(kwin);
    QProcessEnvironment kwinEnvironment = environment;
    kwinEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(BusAddress()));
    kwinEnvironment.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    kwinEnvironment.insert("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
    // The layout the test's keyboard types with.
    kwinEnvironment.insert("XKB_DEFAULT_MODEL", "pc105");
    kwinEnvironment.insert("XKB_DEFAULT_LAYOUT", "us");
    // No graphics driver: Mesa's software rasteriser, as on any machine
    // without a display.
    kwinEnvironment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    // The size of the virtual output is the `screen` asked for. SocketName is also the last part
    // of m_waylandSocket, so the wait below looks for the socket KWin is told to make.
    m_kwin = std::make_unique<ChildProcess>(kwin.string(),
        std::vector<std::string> { "--virtual", "--width", std::to_string(screen.width()), "--height",
            std::to_string(screen.height()), "--socket", SocketName, "--no-lockscreen", "--no-global-shortcuts",
            "--no-kactivities" },
        kwinEnvironment, (outputDir / "kwin.log").string(), ChildProcess::Output::ToLog, m_folder.User());
    WaitUntil("KWin's Wayland socket", *m_kwin, [&] { return std::filesystem::exists(m_waylandSocket); });

    QDBusConnection const bus = QDBusConnection::connectToBus(QString::fromStdString(BusAddress()), ConnectionName);
    if (!bus.isConnected())
        throw EndToEndFailure("cannot connect to the session bus: " + bus.lastError().message().toStdString());
    // Screenshots are an effect, which KWin loads once it composites.
    WaitUntil("KWin's scripting and screenshots on the session bus", *m_kwin, [&] {
        // Both names are needed: KWinScripts calls the first and KWinScreenshots the second, and
        // they need not appear at the same moment.
        QDBusConnectionInterface* const names = bus.interface();
        return names->isServiceRegistered("org.kde.KWin").value() && names->isServiceRegistered("org.kde.KWin.ScreenShot2").value();
    });
}

KWinSession::~KWinSession()
{
    // Qt keeps a named connection until told otherwise, so it is dropped here, while the bus it
    // belongs to is still running.
    QDBusConnection::disconnectFromBus(ConnectionName);
    // KWin may not end when asked; ChildProcess forces it after a grace period.
    m_kwin.reset();
    // Last, because KWin is a client of this bus and should not lose it while ending.
    m_bus.reset();
}

QProcessEnvironment KWinSession::ProgramEnvironment(QProcessEnvironment environment) const
{
    environment = m_folder.ProgramEnvironment(std::move(environment), m_waylandSocket);
    // Inserted after the folder's variables, so this address replaces one that came with the
    // caller's environment, such as that of the desktop the test is run from.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(BusAddress()));
    return environment;
}

QDBusConnection KWinSession::Bus() const
{
    // Looks up the connection opened by the constructor; it does not make one. It is of use only
    // while the session lives.
    return QDBusConnection(ConnectionName);
}

std::string KWinSession::BusAddress() const
{
    return "unix:path=" + (m_folder.Runtime() / "bus").string();
}

void KWinSession::WaitUntil(std::string const& awaited, ChildProcess& program, std::function<bool()> const& ready) const
{
    // A steady clock, so a change of the system's time neither shortens nor lengthens the wait.
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    while (!ready()) {
        // Asks without blocking whether the program has ended. Testing this before the deadline
        // reports a crash at once, with its cause, instead of after 15 s.
        if (program.Wait(0ms))
            throw EndToEndFailure("waiting for " + awaited + ", the program ended with " + program.Ending() + ": " + program.Log());
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("waited 15 s for " + awaited + ": " + program.Log());
        std::this_thread::sleep_for(20ms);
    }
}
