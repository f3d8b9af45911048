// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/PrimaryScreenWatch.h"

#include "platform/widgets/TApplication.h"

#include <QGuiApplication>
#include <QScreen>

PrimaryScreenWatch::PrimaryScreenWatch()
{
    Watch(QGuiApplication::primaryScreen());
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        Watch(screen);
        Application->Fire(OnChange);
    });
}

void PrimaryScreenWatch::Watch(QScreen* screen)
{
    disconnect(m_geometry);
    // A new scale changes the geometry too, which is counted in
    // device-independent pixels.
    if (screen)
        m_geometry = connect(screen, &QScreen::geometryChanged, this, [this] { Application->Fire(OnChange); });
}
