// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/KWinDesktop.h"

#include "e2e/EndToEndFailure.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Drives a private KWin session for the end-to-end test: questions about windows and commands to
// them become JavaScript run inside the compositor, input goes through the fake-input client, and
// pixels come from the screenshot service. WindowsOf gives each KWin UUID a number in m_ids, and
// RunOn turns that number back into the UUID to find the window, so a TopWindow is meaningful only
// to the KWinDesktop that listed it. Geometry arrives as JSON numbers, which RectOf rounds to
// whole pixels, taking a missing one as 0.
QRect RectOf(QJsonValue const& value)
{
    QJsonObject const rect = value.toObject();
    return QRectF(rect.value("x").toDouble(), rect.value("y").toDouble(), rect.value("width").toDouble(),
        rect.value("height").toDouble())
        .toRect();
}

// The windows of process `pid` that are on the screen, from the bottom of the
// stack to the top: the client area (the surface the program draws, inside
// KWin's frame), the title, the
// app_id KWin matches with a menu entry, and whether it is kept above another
// window of the program.
constexpr char ListWindows[] = R"(
var shown = workspace.clientList().filter(function (window) {
    return window.pid == PID && !window.minimized && !window.deleted;
});
shown.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
report(shown.map(function (window) {
    return { id: window.internalId.toString(), client: window.bufferGeometry, popup: window.popupWindow,
        title: window.caption.replace(/ <[0-9]+>$/, ""), appId: window.desktopFileName, transient: window.transient };
}));
)";

}

// The other helpers are made from what m_session provides, so it has to stay declared ahead of
// them. Its constructor returns only when the Wayland socket exists and KWin's bus services are
// registered.
KWinDesktop::KWinDesktop(KWinPrograms const& programs, QSize screen, std::filesystem::path const& outputDir)
    : m_outputDir(outputDir)
    , m_session(std::make_unique<KWinSession>(programs, screen, outputDir))
    , m_input(std::make_unique<FakeInput>(m_session->WaylandSocket(), m_session->Folder().User()))
    , m_scripts(std::make_unique<KWinScripts>(m_session->Bus(), m_session->Folder().Path()))
    , m_screenshots(std::make_unique<KWinScreenshots>(m_session->Bus()))
    , m_screen(QPoint(0, 0), screen)
{
}

std::filesystem::path KWinDesktop::Reachable(std::filesystem::path const& tree)
{
    return m_session->Folder().Reachable(tree);
}

std::unique_ptr<ChildProcess> KWinDesktop::Launch(std::string const& program, std::vector<std::string> const& arguments,
    QProcessEnvironment environment, std::string const& logPath)
{
    return m_session->Folder().Launch(program, arguments, m_session->ProgramEnvironment(std::move(environment)), logPath);
}

std::string KWinDesktop::EntryClass(DesktopEntry const& entry) const
{
    return entry.Name;
}

QRect KWinDesktop::Screen()
{
    // Asks the compositor instead of returning m_screen, which is only the size that was
    // requested.
    return RectOf(m_scripts->Run("report(workspace.virtualScreenGeometry);"));
}

std::vector<TopWindow> KWinDesktop::WindowsOf(pid_t pid)
{
    std::string body = ListWindows;
    // The search is case-sensitive, so it passes over `window.pid` and hits the single
    // placeholder: for process 4321 the filter reads `window.pid == 4321`.
    body.replace(body.find("PID"), 3, std::to_string(pid));
    std::vector<TopWindow> windows;
    for (QJsonValue const value : m_scripts->Run(body).toArray()) {
        QJsonObject const window = value.toObject();
        std::string const uuid = window.value("id").toString().toStdString();
        // A known UUID keeps its number and a new one gets the next: the first window seen is 1,
        // the second 2, and the first is still 1 when listed again. Nothing is erased from m_ids,
        // so a closed window's number is not given to another.
        auto const id = m_ids.try_emplace(uuid, m_ids.size() + 1).first->second;
        windows.push_back({ id, RectOf(window.value("client")), window.value("popup").toBool(),
            window.value("title").toString().toStdString(), window.value("appId").toString().toStdString(),
            window.value("transient").toBool() });
    }
    return windows;
}

QImage KWinDesktop::Grab(QRect area)
{
    return m_screenshots->Grab(area);
}

// QRect's bottom right is the last pixel inside: on a 1280x800 screen the pointer ends at (1279,
// 799).
void KWinDesktop::Click(QPoint point)
{
    m_input->Click(point);
    // The pointer rests in the screen's far corner, where it makes nothing
    // under it show as hovered.
    m_input->MoveTo(m_screen.bottomRight());
}

void KWinDesktop::Key(std::string const& keys)
{
    m_input->Key(keys);
}

void KWinDesktop::Type(std::string const& text)
{
    m_input->Type(text);
}

// A window that has already gone is no error: the script skips the call but still reports, because
// Run would otherwise wait until it times out.
void KWinDesktop::RequestClose(TopWindow const& window)
{
    // As the frame's close button does.
    RunOn(window, "if (window) window.closeWindow(); report(true);");
}

void KWinDesktop::Focus(TopWindow const& window)
{
    RunOn(window, "if (window) workspace.activeClient = window; report(true);");
}

bool KWinDesktop::HasFocus(TopWindow const& window)
{
    // The null test matters when the window has gone: with no active window either, the comparison
    // alone would be null == null, and so true.
    return RunOn(window, "report(window != null && workspace.activeClient == window);").toBool();
}

// The script reads the state back after setting it, so a refusal and a vanished window both end in
// the exception; the method never returns false.
bool KWinDesktop::Minimise(TopWindow const& window)
{
    // As the frame's minimise button does.
    if (!RunOn(window, "if (window) window.minimized = true; report(window != null && window.minimized);").toBool())
        throw EndToEndFailure("KWin did not minimise the window \"" + window.Title + "\"");
    return true;
}

// m_ids leads from UUID to number, so the way back is a search through its values. The script
// finds the window anew on each run, and `|| null` turns the undefined first element of an empty
// list into the null that the bodies test for.
QJsonValue KWinDesktop::RunOn(TopWindow const& window, std::string const& body)
{
    std::string uuid;
    for (auto const& [known, id] : m_ids) {
        if (id == window.Id)
            uuid = known;
    }
    return m_scripts->Run("var window = workspace.clientList().filter(function (w) { return w.internalId.toString() == \""
        + uuid + "\"; })[0] || null;\n" + body);
}
