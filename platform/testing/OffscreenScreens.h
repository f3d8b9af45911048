// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

// The offscreen platform's screens changed as a desktop changes them: the
// primary screen given a new size (a new resolution, or a new scale, which
// changes the size in device-independent pixels), or another screen made the
// primary one. Each change has reached the program when the call returns.
// The screens are put back as they were when this object goes.
class OffscreenScreens {
public:
    OffscreenScreens()
        : m_original(Configuration())
    {
        EXPECT_EQ(m_original["screens"].toArray().size(), 1) << "one screen, the primary one";
    }

    ~OffscreenScreens() { MakePrimary(m_original["screens"].toArray().first().toObject()); }

    OffscreenScreens(OffscreenScreens const&) = delete;
    OffscreenScreens& operator=(OffscreenScreens const&) = delete;

    void ResizePrimary(QSize size)
    {
        QJsonObject configuration = Configuration();
        QJsonArray screens = configuration["screens"].toArray();
        QJsonObject primary = screens.first().toObject();
        primary["width"] = size.width();
        primary["height"] = size.height();
        screens.replace(0, primary);
        configuration["screens"] = screens;
        Apply(configuration);
    }

    // A screen named `name` of `size` is plugged in, and the primary one is
    // then unplugged, which makes the new one primary.
    void ReplacePrimary(QString const& name, QSize size)
    {
        QJsonObject screen = m_original["screens"].toArray().first().toObject();
        screen["name"] = name;
        screen["width"] = size.width();
        screen["height"] = size.height();
        MakePrimary(screen);
    }

private:
    void MakePrimary(QJsonObject const& screen)
    {
        QJsonObject configuration = Configuration();
        if (configuration["screens"].toArray().first().toObject() == screen)
            return;
        // Never without a screen: the new one comes before the old one goes.
        QJsonArray both = configuration["screens"].toArray();
        both.append(screen);
        configuration["screens"] = both;
        Apply(configuration);
        configuration["screens"] = QJsonArray { screen };
        Apply(configuration);
    }

    using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
    using SetConfiguration = void (*)(QJsonObject const&, QPlatformNativeInterface*);

    static QJsonObject Configuration()
    {
        QPlatformNativeInterface* const platform = QGuiApplication::platformNativeInterface();
        auto const get = reinterpret_cast<GetConfiguration>(platform->nativeResourceForIntegration("configuration"));
        return get(platform);
    }

    static void Apply(QJsonObject const& configuration)
    {
        QPlatformNativeInterface* const platform = QGuiApplication::platformNativeInterface();
        auto const set = reinterpret_cast<SetConfiguration>(platform->nativeResourceForIntegration("setConfiguration"));
        set(configuration, platform);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    QJsonObject const m_original;
};
