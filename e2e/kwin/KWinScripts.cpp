// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/kwin/KWinScripts.h"

#include "e2e/EndToEndFailure.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; KWin answers in milliseconds.
constexpr auto ReportPatience = 10s;

// The scripts call this bus name and interface, which Run writes into each of them, so the name
// registered in the constructor and the one in the scripts come from the same constant.
constexpr char Service[] = "org.morvane.EndToEnd";
constexpr char Interface[] = "org.morvane.EndToEnd";

// Sends one blocking call to KWin. Anything but a proper reply, a timeout included, becomes an
// exception, so callers may read the reply's arguments without checking its type.
QDBusMessage Call(QDBusConnection& bus, QString const& path, QString const& interface, QString const& method,
    QVariantList const& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", path, interface, method);
    call.setArguments(arguments);
    QDBusMessage const reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EndToEndFailure("KWin refused " + method.toStdString() + " on " + path.toStdString() + ": " + reply.errorMessage().toStdString());
    return reply;
}

}

// The test's end of the reports: the one object of its service, whose
// Report(number, JSON) the scripts call.
class ScriptReports : public QDBusVirtualObject {
public:
    // Keeps just the latest report, together with the number of the script that sent it. This runs
    // inside processEvents, called from Run's waiting loop.
    bool handleMessage(QDBusMessage const& message, QDBusConnection const& connection) override
    {
        QVariantList const arguments = message.arguments();
        // False tells Qt that the message was not handled here.
        if (message.member() != "Report" || arguments.size() != 2)
            return false;
        m_script = arguments[0].toInt();
        m_json = arguments[1].toString();
        // The bus keeps a call unanswered until it times out, and takes only
        // so many of them from one caller.
        connection.send(message.createReply());
        return true;
    }

    // Describes Report with the same two arguments that handleMessage accepts: the script's number
    // and its JSON.
    QString introspect(QString const&) const override
    {
        return "<interface name=\"" + QString(Interface)
            + "\"><method name=\"Report\"><arg type=\"i\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/></method></interface>";
    }

    // The JSON that script `script` reported, once it has.
    std::optional<QString> Of(int script) const
    {
        // Comparing numbers keeps reports apart: if script 3 timed out and reports late while Run
        // waits for script 4, its value is not taken for that of script 4.
        return m_script == script ? std::optional(m_json) : std::nullopt;
    }

private:
    // Matches no script, as Run numbers them from 1.
    int m_script = 0;
    QString m_json;
};

KWinScripts::KWinScripts(QDBusConnection bus, std::filesystem::path folder)
    : m_bus(std::move(bus))
    , m_folder(std::move(folder))
    , m_reports(std::make_unique<ScriptReports>())
{
    // The object is registered before the name, so whoever sees the name can already reach the
    // object behind it.
    if (!m_bus.registerVirtualObject("/", m_reports.get()) || !m_bus.registerService(Service))
        throw EndToEndFailure("cannot offer the test's service on the session bus: " + m_bus.lastError().message().toStdString());
}

KWinScripts::~KWinScripts()
{
    // The session holds the same connection under its name, so it can outlive this object. It has
    // to let go of m_reports before that is destroyed.
    m_bus.unregisterService(Service);
    m_bus.unregisterObject("/");
}

QJsonValue KWinScripts::Run(std::string const& body)
{
    // One number ties a run together: it names the file and the script, and comes back with the
    // report.
    int const script = ++m_scripts;
    std::filesystem::path const path = m_folder / ("script-" + std::to_string(script) + ".js");
    {
        // The inner block closes the file, which writes out what is buffered, before KWin is asked
        // to load it.
        std::ofstream file(path);
        // The value is wrapped in an object so that a plain one also makes a whole JSON document:
        // report(true) sends {"value":true}, and the last line of Run takes `value` out again.
        file << "function report(value) {\n"
             << "    callDBus(\"" << Service << "\", \"/\", \"" << Interface << "\", \"Report\", " << script
             << ", JSON.stringify({ value: value }));\n"
             << "}\n"
             << body << "\n";
        if (!file)
            throw EndToEndFailure("cannot write a script for KWin in " + m_folder.string());
    }
    QString const name = "morvane-" + QString::number(script);
    // KWin answers with the script's number, negative when it did not load. The number is also the
    // script's object path: 0 gives "/0".
    int const id = Call(m_bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript", { QString::fromStdString(path.string()), name })
                       .arguments()
                       .value(0)
                       .toInt();
    if (id < 0)
        throw EndToEndFailure("KWin did not load the script " + path.string());
    Call(m_bus, "/" + QString::number(id), "org.kde.kwin.Script", "run");

    auto const deadline = std::chrono::steady_clock::now() + ReportPatience;
    std::optional<QString> json;
    // Calls to the test's service arrive as events of this thread.
    while (!(json = m_reports->Of(script))) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw EndToEndFailure("KWin's script " + path.string() + " reported nothing within 10 s (its errors are in kwin.log)");
        // No event loop runs while Run blocks, so the report would never be delivered without this
        // call. The short sleep after it keeps the wait from using a whole processor.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    // Unloading goes by the name given to loadScript, not by the number. It comes after the
    // report, when the script has done its work.
    Call(m_bus, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", { name });
    std::filesystem::remove(path);
    return QJsonDocument::fromJson(json->toUtf8()).object().value("value");
}
