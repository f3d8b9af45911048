// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/wayland/WaylandDesktop.h"

#include "e2e/EndToEndFailure.h"

#include <QJsonArray>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Drives programs on a sway session of its own. Launched programs start through the session's
// folder, window positions and focus come from sway's JSON tree over its IPC socket, pixels come
// from grim through a file, and clicks and keys go through the virtual input. Coordinates are
// logical pixels; only grabbed images are in device pixels. The scale, the screen rectangle and
// the input's layout describe the same output, so they have to change together, as SetScale does.
constexpr auto Patience = 15s;

// A missing or non-numeric field reads as 0, so a node without the rectangle gives an empty one at
// 0, 0 and no error.
QRect RectOf(QJsonValue const& value)
{
    QJsonObject const rect = value.toObject();
    return { rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(), rect.value("height").toInt() };
}

// Calls `visit` with every node of the tree under `node`, tiled ones before
// floating ones, so from the bottom of the stack to the top.
void Walk(QJsonObject const& node, std::function<void(QJsonObject const&)> const& visit)
{
    visit(node);
    for (char const* const children : { "nodes", "floating_nodes" }) {
        // A leaf has no such key or an empty array under it; both end the recursion.
        for (QJsonValue const child : node.value(children).toArray())
            Walk(child.toObject(), visit);
    }
}

}

// The session comes first because the virtual input connects to its socket. It reads sway's path
// from m_programs, since the parameter has already been moved from. Waiting for the devices comes
// last, so no caller can launch a program before the seat has them.
WaylandDesktop::WaylandDesktop(WaylandPrograms programs, QSize screen, int scale, std::filesystem::path const& outputDir)
    : m_programs(std::move(programs))
    , m_scale(scale)
    , m_outputDir(outputDir)
    , m_session(std::make_unique<SwaySession>(m_programs.Sway, screen, scale, outputDir))
    , m_input(std::make_unique<VirtualInput>(m_session->WaylandSocket(), screen))
    , m_screen(QPoint(0, 0), screen)
{
    WaitForInputDevices();
}

std::filesystem::path WaylandDesktop::Reachable(std::filesystem::path const& tree)
{
    return m_session->Folder().Reachable(tree);
}

std::unique_ptr<ChildProcess> WaylandDesktop::Launch(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment environment, std::string const& logPath)
{
    return m_session->Folder().Launch(program, arguments, m_session->ProgramEnvironment(std::move(environment)), logPath);
}

std::string WaylandDesktop::EntryClass(DesktopEntry const& entry) const
{
    return entry.Name;
}

// The place of the first active output in logical pixels, asked afresh on each call, so it follows
// a change of scale.
QRect WaylandDesktop::Screen()
{
    for (QJsonValue const output : m_session->Ipc().Ask(SwayIpc::Message::GetOutputs).array()) {
        if (output.toObject().value("active").toBool())
            return RectOf(output.toObject().value("rect"));
    }
    throw EndToEndFailure("sway has no active output");
}

void WaylandDesktop::SetScale(int scale)
{
    // The device pixels stay the same while the logical size changes: 1280x800 at scale 1 becomes
    // 1280x800 * 1 / 2 = 640x400 at scale 2. This has to be worked out before the command runs,
    // while Screen() and m_scale still agree.
    QSize const logical = Screen().size() * m_scale / scale;
    m_session->Ipc().Run("output * scale " + std::to_string(scale));
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    while (Screen().size() != logical) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("sway's output did not take the scale " + std::to_string(scale) + " within 15 s");
        std::this_thread::sleep_for(20ms);
    }
    // Updated only once sway reports the new size; a timeout above leaves all three at their old
    // values.
    m_scale = scale;
    m_screen = QRect(QPoint(0, 0), logical);
    m_input->SetLayout(logical);
}

std::vector<TopWindow> WaylandDesktop::WindowsOf(pid_t pid)
{
    std::vector<TopWindow> windows;
    Walk(m_session->Ipc().Ask(SwayIpc::Message::GetTree).object(), [&](QJsonObject const& node) {
        // A node without these fields reads as pid 0 and not visible, so plain containers,
        // workspaces and outputs drop out here.
        if (node.value("pid").toInt() != pid || !node.value("visible").toBool())
            return;
        // A container's rect is its place with the title bar and borders;
        // the window lies inside it, at window_rect.
        QRect const container = RectOf(node.value("rect"));
        QRect const window = RectOf(node.value("window_rect"));
        // A container at 100, 50 with its window_rect at 2, 25 puts the window at 102, 75. The
        // fixed false stands where the X desktop reports override-redirect, and a floating
        // container counts as what is a transient window there.
        windows.push_back({ static_cast<std::uint64_t>(node.value("id").toInteger()), window.translated(container.topLeft()),
            false, node.value("name").toString().toStdString(), node.value("app_id").toString().toStdString(),
            node.value("type").toString() == "floating_con" });
    });
    return windows;
}

QImage WaylandDesktop::Grab(QRect area)
{
    std::filesystem::path const file = m_outputDir / "grab.ppm";
    // grim takes the area as "x,y WIDTHxHEIGHT" in logical pixels, such as "10,20 300x200".
    std::string const geometry = std::to_string(area.x()) + "," + std::to_string(area.y()) + " "
        + std::to_string(area.width()) + "x" + std::to_string(area.height());
    QProcessEnvironment environment = m_session->ProgramEnvironment(EnvironmentWith({}));
    environment.insert("WAYLAND_DISPLAY", QString::fromStdString(m_session->WaylandSocket()));
    RunToEnd(m_programs.Grim, { "-t", "ppm", "-g", geometry, file.string() }, environment,
        (m_outputDir / "grim.log").string(), Patience);
    QImage const image(QString::fromStdString(file.string()));
    QSize const expected = area.size() * m_scale;
    // At scale 2 a 300x200 area must come back as 600x400. A file that could not be read gives a
    // null image of size 0x0, which fails here too.
    if (image.size() != expected)
        throw EndToEndFailure("grim's screenshot of " + geometry + " is not " + std::to_string(expected.width()) + "x"
            + std::to_string(expected.height()) + " device pixels");
    return image.convertToFormat(QImage::Format_RGB32);
}

void WaylandDesktop::Click(QPoint point)
{
    m_input->Click(point);
    // The compositor draws the pointer into its output, and so into every
    // screenshot: it rests in the screen's far corner, out of the way.
    m_input->MoveTo(m_screen.bottomRight());
}

void WaylandDesktop::Key(std::string const& keys)
{
    m_input->Key(keys);
}

void WaylandDesktop::Type(std::string const& text)
{
    m_input->Type(text);
}

void WaylandDesktop::RequestClose(TopWindow const& window)
{
    // sway asks the window to close, as its close binding does.
    m_session->Ipc().Run("[con_id=" + std::to_string(window.Id) + "] kill");
}

void WaylandDesktop::Focus(TopWindow const& window)
{
    m_session->Ipc().Run("[con_id=" + std::to_string(window.Id) + "] focus");
}

// A window that is gone yields an empty node, which reads as not focused.
bool WaylandDesktop::HasFocus(TopWindow const& window)
{
    return Node(window.Id).value("focused").toBool();
}

void WaylandDesktop::WaitForInputDevices()
{
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        // Both flags start over on each pass, so the two devices must appear in the same listing.
        bool pointer = false;
        bool keyboard = false;
        for (QJsonValue const device : m_session->Ipc().Ask(SwayIpc::Message::GetInputs).array()) {
            QString const type = device.toObject().value("type").toString();
            pointer = pointer || type == "pointer";
            keyboard = keyboard || type == "keyboard";
        }
        if (pointer && keyboard)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("sway's seat did not list the test's pointer and keyboard within 15 s");
        std::this_thread::sleep_for(20ms);
    }
}

// Reads a fresh tree on each call, so the answer is a snapshot; Walk has no early exit and visits
// the remaining nodes after a match.
QJsonObject WaylandDesktop::Node(std::uint64_t id)
{
    QJsonObject found;
    Walk(m_session->Ipc().Ask(SwayIpc::Message::GetTree).object(), [&](QJsonObject const& node) {
        if (static_cast<std::uint64_t>(node.value("id").toInteger()) == id)
            found = node;
    });
    return found;
}
