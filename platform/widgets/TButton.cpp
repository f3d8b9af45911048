// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TButton.h"

#include "platform/widgets/TApplication.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Application->Fire(OnClick); });
}

std::string TButton::Caption() const
{
    return text().toStdString();
}

void TButton::SetCaption(std::string const& caption)
{
    setText(QString::fromStdString(caption));
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // The toolkit leaves Enter to a dialog's default button; on the desktop the
    // program comes from, Enter presses whichever button has the focus.
    bool const enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        click();
}
