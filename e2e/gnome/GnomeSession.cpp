// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/gnome/GnomeSession.h"

#include "e2e/EndToEndFailure.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <chrono>
#include <thread>


namespace {

using namespace std::chrono_literals;

// The shell takes a few seconds to start on an idle machine, and many on one
// busy with a build.
constexpr auto StartPatience = 60s;

QString Text(std::filesystem::path const& path)
{
    return QString::fromStdString(path.string());
}

}

// Starts things in the order they depend on each other: both buses, then PipeWire and the shell,
// which are given the buses' addresses, and last a short connection of its own that prepares the
// shell. Each wait may throw. The destructor's body does not run then, but the members go in
// reverse of their declaration, which is the order it would have used.
GnomeSession::GnomeSession(GnomePrograms const& programs, QSize screen, std::filesystem::path const& outputDir)
    : m_folder("morvane-gnome", "the GNOME session")
{
    m_systemBus = StartBus(programs.BusDaemon, "system-bus", outputDir);
    m_sessionBus = StartBus(programs.BusDaemon, "session-bus", outputDir);
    // The daemons are separate processes and make their sockets some time after they start, and a
    // client that came earlier would find nothing to connect to. m_shell is still null here, so
    // only the deadline can cut this wait short.
    WaitFor("its buses", [&] {
        return std::filesystem::exists(m_folder.Runtime() / "system-bus")
            && std::filesystem::exists(m_folder.Runtime() / "session-bus");
    });
    QProcessEnvironment const shellEnvironment = SessionEnvironment(m_folder.CompositorEnvironment());
    m_pipeWire = std::make_unique<ChildProcess>(programs.PipeWire, std::vector<std::string> {}, shellEnvironment,
        (outputDir / "pipewire.log").string(), ChildProcess::Output::ToLog, m_folder.User());
    // The monitor's size is given as width x height, so a screen of 1280 by 720 becomes
    // "1280x720".
    m_shell = std::make_unique<ChildProcess>(programs.Shell,
        std::vector<std::string> { "--headless", "--wayland", "--no-x11", "--unsafe-mode", "--virtual-monitor",
            std::to_string(screen.width()) + "x" + std::to_string(screen.height()) },
        shellEnvironment, (outputDir / "gnome-shell.log").string(), ChildProcess::Output::ToLog, m_folder.User());

    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(SessionBus()), "morvane-session-start");
    WaitFor("the shell's name on the session bus", [&] {
        // isConnected() is asked first, because a connection that failed has no bus interface to
        // question.
        return bus.isConnected() && bus.interface()->isServiceRegistered("org.gnome.Shell").value();
    });
    // The shell starts in the overview, where no window takes a click.
    auto const eval = [&](QString const& script) {
        // Eval replies with a success flag and the result as JSON text. An error reply, a reply of
        // another shape or a false flag all become an empty string, which the wait below takes as
        // not ready yet, so it asks again.
        QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval");
        call << script;
        QDBusMessage const reply = bus.call(call);
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2
            && reply.arguments().at(0).toBool() ? reply.arguments().at(1).toString() : QString();
    };
    WaitFor("the shell to leave its overview", [&] {
        // While the shell starts up the script only reports that. After that each poll asks the
        // overview to hide again, and gives 'left' only once it is neither visible nor moving. The
        // answer is JSON, so the string comes back with its quotes, and the comparison includes
        // them.
        return eval("Main.layoutManager._startingUp ? 'starting' : (Main.overview.hide(), Main.overview.visible "
                    "|| Main.overview.animationInProgress ? 'shown' : 'left')")
            == "\"left\"";
    });
    // Windows open and close at once, rather than grow and fade for a while.
    eval("imports.gi.St.Settings.get().inhibit_animations()");
    // Qt hands back the existing connection for a name it knows, so the name is given up here for
    // a later session in the same process to connect afresh.
    QDBusConnection::disconnectFromBus("morvane-session-start");
}

GnomeSession::~GnomeSession()
{
    // The shell ends first, while the buses and PipeWire it uses still run. m_folder, a member,
    // goes only after this body, so the sockets' folder outlasts every process.
    m_shell.reset();
    m_pipeWire.reset();
    m_sessionBus.reset();
    m_systemBus.reset();
}

std::string GnomeSession::SessionBus() const
{
    return "unix:path=" + (m_folder.Runtime() / "session-bus").string();
}

QProcessEnvironment GnomeSession::ProgramEnvironment(QProcessEnvironment environment) const
{
    // The folder's settings go on first and the desktop name and bus addresses after them. An
    // insert replaces what is there, so a program never keeps the addresses of the buses the test
    // itself was started under.
    return SessionEnvironment(m_folder.ProgramEnvironment(std::move(environment), (m_folder.Runtime() / "wayland-0").string()));
}

QProcessEnvironment GnomeSession::SessionEnvironment(QProcessEnvironment environment) const
{
    environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(SessionBus()));
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + Text(m_folder.Runtime() / "system-bus"));
    return environment;
}

std::unique_ptr<ChildProcess> GnomeSession::StartBus(std::string const& program, std::string const& name,
    std::filesystem::path const& outputDir)
{
    std::filesystem::path const configuration = m_folder.WriteBusConfiguration(name);
    // With --nofork the daemon stays the very process that ChildProcess started, so resetting the
    // pointer ends the bus itself. `name` also names the log: "session-bus" writes
    // session-bus.log.
    return std::make_unique<ChildProcess>(program,
        std::vector<std::string> { "--nofork", "--nosyslog", "--config-file=" + configuration.string() },
        SessionEnvironment(m_folder.CompositorEnvironment()), (outputDir / (name + ".log")).string(),
        ChildProcess::Output::ToLog, m_folder.User());
}

void GnomeSession::WaitFor(char const* what, std::function<bool()> const& ready)
{
    auto const deadline = std::chrono::steady_clock::now() + StartPatience;
    // `ready` is asked before the shell and the clock are looked at, so a condition that holds
    // counts even past the deadline. A shell that has ended is reported at once with its log,
    // instead of after the full wait.
    while (!ready()) {
        if (m_shell && m_shell->Wait(0ms))
            throw EndToEndFailure("gnome-shell ended with " + m_shell->Ending() + ": " + m_shell->Log());
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure(std::string("the GNOME session did not show ") + what + " within 60 s");
        std::this_thread::sleep_for(50ms);
    }
}
