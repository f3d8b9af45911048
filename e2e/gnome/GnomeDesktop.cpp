// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/gnome/GnomeDesktop.h"

#include "e2e/EndToEndFailure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 15s;

// The toolkit's own frame around a window's client area.
QMargins const ToolkitFrame(3, 30, 3, 3);

// The shell's windows as the test reads them: every shown window, from the
// bottom of the stack to the top. A window just mapped stands at 0, 0 until
// the shell has placed it; it is listed once its actor shows where it was put.
QString const ListWindows = R"(JSON.stringify(global.display.sort_windows_by_stacking(
    global.get_window_actors().filter(actor => actor.visible && actor.is_mapped()
        && actor.x == actor.meta_window.get_buffer_rect().x && actor.y == actor.meta_window.get_buffer_rect().y)
        .map(actor => actor.meta_window)).filter(window => !window.minimized).map(window => {
        const frame = window.get_frame_rect();
        return { id: window.get_id(), pid: window.get_pid(), title: window.get_title() || '',
            class: window.get_wm_class() || '', x: frame.x, y: frame.y, width: frame.width, height: frame.height,
            type: window.get_window_type(), dialog: window.get_transient_for() !== null,
            focused: window.has_focus() };
    })))";

// The shell's window types of a window of its own and of a dialog
// (Meta.WindowType NORMAL, DIALOG and MODAL_DIALOG); the others are pop-ups.
bool IsPopup(int type)
{
    return type != 0 && type != 3 && type != 4;
}

std::uint32_t Keysym(std::string const& name)
{
    xkb_keysym_t const keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        throw EndToEndFailure("no key is named \"" + name + "\"");
    return keysym;
}

}

GnomeDesktop::GnomeDesktop(GnomePrograms const& programs, QSize screen, std::filesystem::path const& outputDir)
    : m_outputDir(outputDir)
    , m_screen(QPoint(0, 0), screen)
    , m_session(std::make_unique<GnomeSession>(programs, screen, outputDir))
    , m_shell(std::make_unique<GnomeShellBus>(m_session->SessionBus()))
{
    // The seat gets its keyboard with the first key, which is lost.
    Press(Keysym("Shift_L"), true);
    Press(Keysym("Shift_L"), false);
    MovePointer(m_screen.bottomRight());
}

std::filesystem::path GnomeDesktop::Reachable(std::filesystem::path const& tree)
{
    return m_session->Folder().Reachable(tree);
}

std::unique_ptr<ChildProcess> GnomeDesktop::Launch(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment environment, std::string const& logPath)
{
    return m_session->Folder().Launch(program, arguments, m_session->ProgramEnvironment(std::move(environment)), logPath);
}

std::string GnomeDesktop::EntryClass(DesktopEntry const& entry) const
{
    return entry.Name;
}

std::vector<TopWindow> GnomeDesktop::WindowsOf(pid_t pid)
{
    std::vector<TopWindow> windows;
    QJsonDocument const listed = QJsonDocument::fromJson(m_shell->Eval(ListWindows).toString().toUtf8());
    for (QJsonValue const value : listed.array()) {
        QJsonObject const window = value.toObject();
        if (window.value("pid").toInt() != pid)
            continue;
        bool const popup = IsPopup(window.value("type").toInt());
        QRect const frame(window.value("x").toInt(), window.value("y").toInt(), window.value("width").toInt(),
            window.value("height").toInt());
        windows.push_back({ static_cast<std::uint64_t>(window.value("id").toInteger()),
            popup ? frame : frame.marginsRemoved(ToolkitFrame), popup, window.value("title").toString().toStdString(),
            window.value("class").toString().toStdString(), window.value("dialog").toBool() });
    }
    return windows;
}

QImage GnomeDesktop::Grab(QRect area)
{
    std::filesystem::path const file = m_session->Folder().Path() / "grab.png";
    std::filesystem::remove(file);
    m_shell->Screenshot(area, file);
    QImage const image(QString::fromStdString(file.string()));
    if (image.size() != area.size())
        throw EndToEndFailure("the shell's screenshot of the screen's area is not the area's size");
    return image.convertToFormat(QImage::Format_RGB32);
}

void GnomeDesktop::Click(QPoint point)
{
    // The shell takes the remote pointer's events as they come and may let a
    // button go before the pointer has arrived: each is sent once the shell
    // shows the one before it done.
    WaitForSurfaceAt(point);
    MovePointer(point - QPoint(1, 1));
    MovePointer(point);
    for (bool const pressed : { true, false }) {
        m_shell->Button(pressed);
        WaitForPointer(point, pressed);
    }
    // The pointer rests in the screen's far corner, out of every screenshot.
    MovePointer(m_screen.bottomRight());
}

void GnomeDesktop::WaitForSurfaceAt(QPoint point)
{
    QString const script = QString("(() => { const actor = global.stage.get_actor_at_pos("
                                   "imports.gi.Clutter.PickMode.REACTIVE, %1, %2); "
                                   "return actor !== null && actor.toString().includes('MetaSurfaceActor'); })()")
                               .arg(point.x())
                               .arg(point.y());
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    while (!m_shell->Eval(script).toBool()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("the shell showed no window at " + std::to_string(point.x()) + ","
                + std::to_string(point.y()) + " to click within 15 s");
        std::this_thread::sleep_for(10ms);
    }
}

void GnomeDesktop::MovePointer(QPoint point)
{
    m_shell->MovePointer(point);
    WaitForPointer(point, false);
}

void GnomeDesktop::WaitForPointer(QPoint point, bool pressed)
{
    auto const deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        // The pointer's place and its modifier mask, where the left button is 1 << 8.
        QJsonArray const pointer = QJsonDocument::fromJson(m_shell->Eval("JSON.stringify(global.get_pointer())").toString().toUtf8()).array();
        bool const there = pointer.at(0).toInt() == point.x() && pointer.at(1).toInt() == point.y();
        if (there && ((pointer.at(2).toInt() & 0x100) != 0) == pressed)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("the shell's pointer did not reach " + std::to_string(point.x()) + "," + std::to_string(point.y())
                + (pressed ? " pressed" : " released") + " within 15 s");
        std::this_thread::sleep_for(10ms);
    }
}

void GnomeDesktop::Key(std::string const& keys)
{
    std::vector<std::uint32_t> held;
    std::istringstream parts(keys);
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (part == "ctrl")
            part = "Control_L";
        else if (part == "alt")
            part = "Alt_L";
        else if (part == "shift")
            part = "Shift_L";
        held.push_back(Keysym(part));
    }
    for (std::uint32_t const keysym : held)
        Press(keysym, true);
    for (auto keysym = held.rbegin(); keysym != held.rend(); ++keysym)
        Press(*keysym, false);
}

void GnomeDesktop::Type(std::string const& text)
{
    for (char const character : text) {
        // Printable ASCII characters are their own keysyms.
        Press(static_cast<unsigned char>(character), true);
        Press(static_cast<unsigned char>(character), false);
    }
}

void GnomeDesktop::RequestClose(TopWindow const& window)
{
    OnWindow(window.Id, "window.delete(global.get_current_time())");
}

void GnomeDesktop::Focus(TopWindow const& window)
{
    OnWindow(window.Id, "window.activate(global.get_current_time())");
}

bool GnomeDesktop::HasFocus(TopWindow const& window)
{
    return OnWindow(window.Id, "window.has_focus()").toBool();
}

bool GnomeDesktop::Minimise(TopWindow const& window)
{
    OnWindow(window.Id, "window.minimize()");
    return true;
}

QJsonValue GnomeDesktop::OnWindow(std::uint64_t id, QString const& action)
{
    QString const script = "(() => { const window = global.get_window_actors().map(actor => actor.meta_window)"
                           ".find(window => window.get_id() == "
        + QString::number(id) + "); return window ? " + action + " : null; })()";
    return m_shell->Eval(script);
}

void GnomeDesktop::Press(std::uint32_t keysym, bool pressed)
{
    m_shell->Keysym(keysym, pressed);
}
