// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/x11/XDesktop.h"

#include "e2e/EndToEndFailure.h"

// Joins a private Xvfb server, an Xlib session that reads and directs windows, and xdotool for
// input. The server must be up first, as both others need the display name it chose. Its depth of
// 24 gives XSession::Grab the eight bits per colour that it unpacks.
XDesktop::XDesktop(XPrograms const& programs, QSize screen, std::filesystem::path const& outputDir)
    : m_outputDir(outputDir)
    , m_screen(std::make_unique<VirtualScreen>(programs.Xvfb, screen.width(), screen.height(), 24,
          (outputDir / "xvfb.log").string()))
    , m_x(std::make_unique<XSession>(m_screen->Display()))
    , m_input(std::make_unique<XDoTool>(programs.XDoTool, m_screen->Display(), (outputDir / "xdotool.log").string()))
{
}

std::unique_ptr<ChildProcess> XDesktop::Launch(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment environment, std::string const& logPath)
{
    std::filesystem::path const runtime = m_outputDir / "runtime";
    std::filesystem::create_directories(runtime);
    // The runtime directory is meant for its owner alone, and programs may warn about or reject
    // one with wider access; the permissions are set on each launch, even if the folder already
    // exists.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment.insert("DISPLAY", QString::fromStdString(m_screen->Display()));
    // Toolkits that support both systems may prefer Wayland when this is set, and would then open
    // on the desktop the test was started from.
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    // No session bus: without an address the bus library would start one of
    // its own (dbus-launch), which outlives the test.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString("unix:path=" + (runtime / "no-session-bus").string()));
    return std::make_unique<ChildProcess>(program, arguments, environment, logPath);
}

std::string XDesktop::EntryClass(DesktopEntry const& entry) const
{
    // The counterpart of the class part of WM_CLASS, which XSession::WindowsOf reports for each
    // window.
    return entry.StartupWMClass;
}

QRect XDesktop::Screen()
{
    return m_x->Screen();
}

std::vector<TopWindow> XDesktop::WindowsOf(pid_t pid)
{
    return m_x->WindowsOf(pid);
}

QImage XDesktop::Grab(QRect area)
{
    return m_x->Grab(area);
}

void XDesktop::Click(QPoint point)
{
    m_input->Click(point);
}

void XDesktop::Key(std::string const& keys)
{
    m_input->Key(keys);
}

void XDesktop::Type(std::string const& text)
{
    m_input->Type(text);
}

void XDesktop::RequestClose(TopWindow const& window)
{
    m_x->RequestClose(window.Id);
}

void XDesktop::Focus(TopWindow const& window)
{
    m_x->Focus(window.Id);
}

bool XDesktop::HasFocus(TopWindow const& window)
{
    return m_x->HasFocus(window.Id);
}
