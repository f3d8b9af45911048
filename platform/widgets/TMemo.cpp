// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TMemo.h"

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only text is selectable only by the mouse unless told otherwise.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the control, since it cannot type one.
    setTabChangesFocus(true);
}

std::string TMemo::Text() const
{
    return toPlainText().toStdString();
}

void TMemo::SetText(std::string const& text)
{
    setPlainText(QString::fromStdString(text));
}
