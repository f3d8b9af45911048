// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TPanel.h"

#include <QPainter>
#include <QStyle>

// Draws a raised frame one pixel wide, then the caption centred inside it. SetCaption() only
// stores the text and schedules a repaint.
TPanel::TPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetCaption(std::string const& caption)
{
    m_caption = QString::fromStdString(caption);
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame goes first, so that the caption is painted over it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignCenter, palette(), isEnabled(), m_caption, foregroundRole());
}
