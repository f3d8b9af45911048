// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TLabel.h"

#include <QEvent>

// Keeps a label as large as its text: setting the caption and changing the font both end in
// adjustSize(), and markup in a caption is shown literally.
TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

std::string TLabel::Caption() const
{
    return text().toStdString();
}

void TLabel::SetCaption(std::string const& caption)
{
    setText(QString::fromStdString(caption));
    adjustSize();
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
