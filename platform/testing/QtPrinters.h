// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

// Readable values in test failures instead of raw bytes.
inline void PrintTo(QPoint const& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(QSize const& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(QRect const& rect, std::ostream* out)
{
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}

inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A picture by its size and format; which pixels differ, the test says.
inline void PrintTo(QImage const& image, std::ostream* out)
{
    if (image.isNull()) {
        *out << "a null picture";
        return;
    }
    *out << "a " << image.width() << " x " << image.height() << " picture of format " << image.format();
}
