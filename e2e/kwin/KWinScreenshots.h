// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QRect>

// Screenshots taken by KWin (its ScreenShot2 service on the session bus),
// which sends the pixels as they are down a pipe: no file, no cursor.
class KWinScreenshots {
public:
    explicit KWinScreenshots(QDBusConnection bus);

    // The device pixels of the logical `area` of the screen as they are shown
    // now. Throws EndToEndFailure when KWin takes none.
    QImage Grab(QRect area);

private:
    QDBusConnection m_bus;
};
