/*
 * Reads the application palette's window colour afresh on every call.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

TColor clBtnFace()
{
    return QGuiApplication::palette().color(QPalette::Window).rgb();
}
