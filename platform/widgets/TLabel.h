// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <string>

// A line of plain text that sizes itself to its text: place it with move();
// its width and height follow the caption and the font.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string const& caption);

    // The control this label names: assistive technology (a screen reader)
    // reads the label as that control's label. None at first.
    QWidget* FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget* control) { setBuddy(control); }

protected:
    void changeEvent(QEvent* event) override;
};
