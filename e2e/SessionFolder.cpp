// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/SessionFolder.h"

#include "e2e/EndToEndFailure.h"

#include <QStringList>

#include <fstream>

#include <pwd.h>
#include <unistd.h>

namespace {

std::optional<Account> SessionAccount(std::string const& compositor)
{
    if (geteuid() != 0)
        return std::nullopt;
    passwd const* const nobody = getpwnam("nobody");
    if (!nobody)
        throw EndToEndFailure("run by root, the test needs the account \"nobody\" to run " + compositor);
    // `getpwnam` returns a pointer into storage that a later lookup may overwrite, so the two ids
    // are copied out at once.
    return Account { nobody->pw_uid, nobody->pw_gid };
}

// The test run's own display, bus and toolkit settings, which a session's
// programs do not see.
std::vector<std::string> const Inherited { "DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK", "DBUS_SESSION_BUS_ADDRESS",
    "DBUS_SYSTEM_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "HOME", "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" };

QString Text(std::filesystem::path const& path)
{
    return QString::fromStdString(path.string());
}

}

// The account is looked up before the folder is made, so a missing "nobody" throws with nothing
// left on disk.
SessionFolder::SessionFolder(std::string const& prefix, std::string const& compositor)
    : m_user(SessionAccount(compositor))
{
    // mkdtemp makes the folder its owner's alone, as a runtime folder must be;
    // a short path, as socket paths must be.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // `mkdtemp` replaces the six X's in the string itself, so `pattern` afterwards holds the real
    // name: /tmp/demo-XXXXXX may become /tmp/demo-a1B2c3.
    if (!mkdtemp(pattern.data()))
        throw EndToEndFailure("cannot make the session's folder in " + pattern);
    m_path = pattern;
    std::filesystem::create_directory(Runtime());
    // `create_directory` leaves the mode to the umask (0755 under 022), while a runtime folder
    // must be 0700.
    std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all);
    std::filesystem::create_directory(Home());
    // `chown` does not descend into folders, so the root folder and both subfolders are handed
    // over one by one.
    for (std::filesystem::path const& path : { m_path, Runtime(), Home() })
        Own(path);
}

SessionFolder::~SessionFolder()
{
    // The overload with an error code does not throw on a failed removal, as an exception leaving
    // a destructor would end the test run.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void SessionFolder::Own(std::filesystem::path const& path) const
{
    if (m_user && chown(path.c_str(), m_user->Uid, m_user->Gid) != 0)
        throw EndToEndFailure("cannot hand " + path.string() + " to the session's account");
}

QProcessEnvironment SessionFolder::CompositorEnvironment() const
{
    // Shares the programs' setup, then drops the Wayland display it set: the compositor provides
    // that display and must not be told to connect to one.
    QProcessEnvironment environment = ProgramEnvironment(EnvironmentWith(Inherited), "");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

QProcessEnvironment SessionFolder::ProgramEnvironment(QProcessEnvironment environment, std::string const& waylandSocket) const
{
    environment.remove("DISPLAY");
    environment.insert("XDG_RUNTIME_DIR", Text(Runtime()));
    // Wayland clients look a bare socket name up in XDG_RUNTIME_DIR, so /tmp/demo/run/wayland-1
    // becomes wayland-1. This holds only for a socket that lies directly in `Runtime()`.
    environment.insert("WAYLAND_DISPLAY", Text(std::filesystem::path(waylandSocket).filename()));
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("HOME", Text(Home()));
    // Set explicitly, so that values already in the `environment` passed in cannot lead a program
    // to folders outside the session's home.
    environment.insert("XDG_CONFIG_HOME", Text(Home() / ".config"));
    environment.insert("XDG_CACHE_HOME", Text(Home() / ".cache"));
    environment.insert("XDG_DATA_HOME", Text(Home() / ".local/share"));
    environment.insert("XDG_STATE_HOME", Text(Home() / ".local/state"));
    return environment;
}

std::filesystem::path SessionFolder::Reachable(std::filesystem::path const& tree) const
{
    if (!m_user)
        return tree;
    std::filesystem::path const copy = m_path / "installed";
    // The first call's copy serves all later ones, whatever tree they name. Symbolic links stay
    // links, so a relative link within the tree leads to the copied file.
    if (!std::filesystem::exists(copy))
        std::filesystem::copy(tree, copy, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    return copy;
}

std::unique_ptr<ChildProcess> SessionFolder::Launch(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment environment, std::string const& logPath) const
{
    // `environment` is a copy, so the caller's own options keep the original suppressions path.
    if (environment.contains("LSAN_OPTIONS"))
        environment.insert("LSAN_OPTIONS", ReachableSuppressions(environment.value("LSAN_OPTIONS")));
    return std::make_unique<ChildProcess>(program, arguments, environment, logPath, ChildProcess::Output::ToLog, m_user);
}

QString SessionFolder::ReachableSuppressions(QString const& options) const
{
    if (!m_user)
        return options;
    // Options are separated by colons, and only the suppressions item changes:
    // "suppressions=/src/leaks.txt:verbosity=1" becomes "suppressions=", the copy's path and
    // ":verbosity=1".
    QStringList items = options.split(':', Qt::SkipEmptyParts);
    for (QString& item : items) {
        if (!item.startsWith("suppressions="))
            continue;
        std::filesystem::path const copy = m_path / "leak-suppressions";
        // 13 is the length of "suppressions=", so what remains is the file's path. Each launch
        // overwrites the same copy; a source that cannot be read throws, and the program is not
        // started.
        std::filesystem::copy_file(item.mid(13).toStdString(), copy, std::filesystem::copy_options::overwrite_existing);
        item = "suppressions=" + Text(copy);
    }
    return items.join(':');
}

std::filesystem::path SessionFolder::WriteBusConfiguration(std::string const& name) const
{
    std::filesystem::path const path = m_path / (name + ".conf");
    {
        // The inner block closes the stream, so the whole text has reached the file before it is
        // handed over and its path returned.
        std::ofstream configuration(path);
        configuration << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      << " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      << "<busconfig>\n"
                      << "  <type>session</type>\n"
                      << "  <listen>unix:path=" << (Runtime() / name).string() << "</listen>\n"
                      << "  <auth>EXTERNAL</auth>\n"
                      << "  <policy context=\"default\">\n"
                      << "    <allow user=\"*\"/>\n"
                      << "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                      << "    <allow eavesdrop=\"true\"/>\n"
                      << "    <allow own=\"*\"/>\n"
                      << "  </policy>\n"
                      << "</busconfig>\n";
        if (!configuration)
            throw EndToEndFailure("cannot write the configuration of the bus " + name + " in " + m_path.string());
    }
    Own(path);
    return path;
}
