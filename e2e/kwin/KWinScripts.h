// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QJsonValue>

#include <filesystem>
#include <memory>
#include <string>

class ScriptReports;

// Asks KWin what a window manager knows, and has it do what a person does
// with windows, through scripts in its JavaScript API. A script is loaded and
// run over the session bus, and reports back to a service of the test's on
// the same bus, as KWin's scripts can call any D-Bus method.
class KWinScripts {
public:
    // Scripts are written into `folder`, which KWin reads. Throws
    // EndToEndFailure when the test's service cannot take its name on `bus`.
    KWinScripts(QDBusConnection bus, std::filesystem::path folder);
    ~KWinScripts();
    KWinScripts(KWinScripts const&) = delete;
    KWinScripts& operator=(KWinScripts const&) = delete;

    // Runs `body`, which hands what it found to `report(value)` once, and
    // returns that value. Throws EndToEndFailure when KWin refuses the
    // script or no report comes (a script's errors are in KWin's log).
    QJsonValue Run(std::string const& body);

private:
    QDBusConnection m_bus;
    std::filesystem::path m_folder;
    std::unique_ptr<ScriptReports> m_reports;
    int m_scripts = 0;
};
