// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <ostream>
#include <vector>

struct AnnouncedEvent {
    QAccessible::Event Type;
    QObject* Object;
    int Child; // -1 for the object itself
    friend bool operator==(AnnouncedEvent const&, AnnouncedEvent const&) = default;
};

inline std::ostream& operator<<(std::ostream& out, AnnouncedEvent const& event)
{
    return out << "event 0x" << std::hex << event.Type << std::dec << " child " << event.Child;
}

// Stands in for the desktop's assistive-technology bridge while it exists:
// switches accessibility on, as a running screen reader does, and records
// every accessibility event the program sends. Needs Qt6::GuiPrivate, since
// only the platform layer can switch accessibility on.
class AccessibilityEvents {
public:
    AccessibilityEvents()
        : m_platform(QGuiApplicationPrivate::platformIntegration()->accessibility())
        , m_previous(QAccessible::installUpdateHandler(&Record))
    {
        Recorded().clear();
        m_platform->setActive(true);
    }
    ~AccessibilityEvents()
    {
        m_platform->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
    }
    AccessibilityEvents(AccessibilityEvents const&) = delete;
    AccessibilityEvents& operator=(AccessibilityEvents const&) = delete;

    // The events of type `type` recorded since the last call, oldest first.
    std::vector<AnnouncedEvent> Take(QAccessible::Event type)
    {
        std::vector<AnnouncedEvent> taken;
        std::erase_if(Recorded(), [&](AnnouncedEvent const& event) {
            if (event.Type != type)
                return false;
            taken.push_back(event);
            return true;
        });
        return taken;
    }

    void Clear() { Recorded().clear(); }

private:
    static std::vector<AnnouncedEvent>& Recorded()
    {
        static std::vector<AnnouncedEvent> events;
        return events;
    }
    static void Record(QAccessibleEvent* event) { Recorded().push_back({ event->type(), event->object(), event->child() }); }

    QPlatformAccessibility* m_platform;
    QAccessible::UpdateHandler m_previous;
};
