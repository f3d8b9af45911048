// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonValue>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

// The test's connection to a GNOME session's bus, and what it asks of the
// shell there: its own script run in it (Eval, in the unsafe mode), a
// screenshot, and a pointer and a keyboard of the test's own, virtual input
// devices of the shell's seat, as a remote desktop's are.
class GnomeShellBus {
public:
    // Connects to the bus at `address` and plugs in the pointer and the
    // keyboard. Throws EndToEndFailure when the shell does not answer.
    explicit GnomeShellBus(std::string const& address);
    ~GnomeShellBus();
    GnomeShellBus(GnomeShellBus const&) = delete;
    GnomeShellBus& operator=(GnomeShellBus const&) = delete;

    // What `script` (JavaScript, run in the shell) gives, read as JSON.
    // Throws EndToEndFailure when it fails.
    QJsonValue Eval(QString const& script);
    // Writes the screen's `area` as a PNG file to `file`, which the shell's
    // account may write.
    void Screenshot(QRect area, std::filesystem::path const& file);

    void MovePointer(QPoint point);
    void Button(bool pressed);
    // Presses or releases the key of an X11 keysym; the compositor holds
    // Shift itself for a keysym on a shifted level.
    void Keysym(std::uint32_t keysym, bool pressed);

private:
    QDBusMessage Call(QString const& service, QString const& path, QString const& interface, QString const& method,
        QVariantList const& arguments);

    QString m_name;
    QDBusConnection m_bus;
};
