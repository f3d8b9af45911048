// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/Colors.h"

#include <QGuiApplication>
#include <QPalette>

// Converts the palette's window colour with rgb(), which makes the alpha 0xFF.
TColor clBtnFace()
{
    return QGuiApplication::palette().color(QPalette::Window).rgb();
}
