// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

// Answers an open file dialog as a user does: types `path` into the file-name
// field and presses Return, or cancels when `path` is empty. The dialog is
// made active first, since the dialog clears the list selections its path
// completion makes only while that field has the focus.
inline void AnswerFileDialog(QWidget& window, QString const& path)
{
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    if (path.isEmpty())
        return dialog.reject();
    auto* const name = dialog.findChild<QLineEdit*>("fileNameEdit");
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return dialog.reject();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}
