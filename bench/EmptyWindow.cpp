// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of start-up time: the least a Qt Widgets program does to show
// a window, one empty window and nothing else, as large as the start window's
// and under the same title, so the two paint the same area.

#include "ui/StartFormLayout.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Morvane");
    window.resize(StartFormLayout::ClientSize);
    window.show();
    return QApplication::exec();
}
