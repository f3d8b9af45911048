// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>

class QScreen;

// Tells its owner when the primary screen may have changed its size in
// device-independent pixels: its resolution or its scale changed, or another
// screen became the primary one.
class PrimaryScreenWatch : public QObject {
public:
    PrimaryScreenWatch();

    // Run through Application->Invoke at each such change.
    std::function<void()> OnChange;

private:
    void Watch(QScreen* screen);

    // The primary screen's geometry; it goes with the screen.
    QMetaObject::Connection m_geometry;
};
