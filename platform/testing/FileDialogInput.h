// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

// Types `path` into the file-name field of an active file dialog, as a user
// does, replacing whatever the field held. The dialog clears the list
// selections its path completion makes only while that field has the focus,
// and leaves a name set by the program alone while it has.
inline void TypeFileName(QFileDialog& dialog, QString const& path)
{
    auto* const name = dialog.findChild<QLineEdit*>("fileNameEdit");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, path);
}

// Answers an active file dialog as a user does: types `path` into the
// file-name field and presses Return, or cancels when `path` is empty.
inline void AnswerFileDialog(QWidget& window, QString const& path)
{
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    if (path.isEmpty())
        return dialog.reject();
    TypeFileName(dialog, path);
    QTest::keyClick(dialog.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
}
