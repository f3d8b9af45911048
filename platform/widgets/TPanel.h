// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include <string>

// A raised panel with its caption centred; controls placed on it cover the
// caption only where they paint.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);

    std::string Caption() const { return m_caption.toStdString(); }
    void SetCaption(std::string const& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
