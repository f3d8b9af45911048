// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/gnome/GnomeShellBus.h"

#include "e2e/EndToEndFailure.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The devices live in the shell's script scope as long as the shell; each
// event is stamped with the time the seat takes it (Clutter's CURRENT_TIME).
QString const PlugIn = R"((() => {
    const { Clutter } = imports.gi;
    const seat = Clutter.get_default_backend().get_default_seat();
    globalThis.morvanePointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    globalThis.morvaneKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    globalThis.morvaneNow = () => 0;
})())";

// The names are pasted into the scripts below as members of Clutter's ButtonState and KeyState,
// which both have these two.
char const* State(bool pressed)
{
    return pressed ? "PRESSED" : "RELEASED";
}

}

// m_bus is opened under m_name, so m_name must stay declared before it. The name is fixed, and Qt
// gives the same connection for the same name, so two of these objects at once would share one.
GnomeShellBus::GnomeShellBus(std::string const& address)
    : m_name("morvane-gnome-shell")
    , m_bus(QDBusConnection::connectToBus(QString::fromStdString(address), m_name))
{
    if (!m_bus.isConnected())
        throw EndToEndFailure("cannot connect to the GNOME session's bus: " + m_bus.lastError().message().toStdString());
    // Must run before any pointer or keyboard call: their scripts use the globals it sets.
    Eval(PlugIn);
}

GnomeShellBus::~GnomeShellBus()
{
    QDBusConnection::disconnectFromBus(m_name);
}

QJsonValue GnomeShellBus::Eval(QString const& script)
{
    QDBusMessage const reply = Call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", { script });
    QString const result = reply.arguments().value(1).toString();
    // A missing argument reads as false, so a reply that is too short also counts as a failure. On
    // failure the second argument holds the error's text.
    if (!reply.arguments().value(0).toBool())
        throw EndToEndFailure("the shell could not run the test's script: " + result.toStdString());
    // A script whose value is undefined gives empty text, which becomes a null value here rather
    // than an error.
    if (result.isEmpty())
        return {};
    // QJsonDocument reads only an array or an object at the top level, so the bare value is
    // wrapped in an array and taken out again: 42 becomes [42], and its first element is 42. Text
    // that does not parse gives an undefined value.
    QJsonDocument const document = QJsonDocument::fromJson(("[" + result + "]").toUtf8());
    return document.array().at(0);
}

void GnomeShellBus::Screenshot(QRect area, std::filesystem::path const& file)
{
    // The `false` turns off the flash the shell would otherwise show over the area.
    QDBusMessage const reply = Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
        "org.gnome.Shell.Screenshot", "ScreenshotArea",
        { area.x(), area.y(), area.width(), area.height(), false, QString::fromStdString(file.string()) });
    if (!reply.arguments().value(0).toBool())
        throw EndToEndFailure("the shell took no screenshot of the screen");
}

void GnomeShellBus::MovePointer(QPoint point)
{
    Eval(QString("morvanePointer.notify_absolute_motion(morvaneNow(), %1, %2)").arg(point.x()).arg(point.y()));
}

void GnomeShellBus::Button(bool pressed)
{
    Eval(QString("morvanePointer.notify_button(morvaneNow(), imports.gi.Clutter.BUTTON_PRIMARY, "
                 "imports.gi.Clutter.ButtonState.%1)")
             .arg(State(pressed)));
}

void GnomeShellBus::Keysym(std::uint32_t keysym, bool pressed)
{
    // The keysym goes in as a decimal number: Return, 0xff0d, is written as 65293.
    Eval(QString("morvaneKeyboard.notify_keyval(morvaneNow(), %1, imports.gi.Clutter.KeyState.%2)")
             .arg(keysym)
             .arg(State(pressed)));
}

QDBusMessage GnomeShellBus::Call(QString const& service, QString const& path, QString const& interface,
    QString const& method, QVariantList const& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // Blocks until the reply or an error comes. A timeout arrives as an error message too, so
    // callers have only the reply's contents left to check.
    QDBusMessage const reply = m_bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EndToEndFailure((interface + "." + method + " failed: " + reply.errorMessage()).toStdString());
    return reply;
}
