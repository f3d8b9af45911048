// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <string>

// Several lines of text to read, not to edit, wrapped at the control's width
// and scrolled when they do not fit. It takes the keyboard focus and has a
// caret, so the reader (and a screen reader, line by line) moves through the
// text with the arrow keys and can select and copy it.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);

    std::string Text() const;
    void SetText(std::string const& text);
};
