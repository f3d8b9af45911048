// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of start-up time: the least a Qt Widgets program does to show
// a window, one empty window and nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}
