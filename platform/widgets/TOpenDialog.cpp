// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TOpenDialog.h"

#include "platform/graphics/FileNames.h"
#include "platform/widgets/TApplication.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Return in the file-name field can accept the dialog while the field's
// completion list is still open. The dialog then hides first and the list
// closes only when the dialog is destroyed; the window manager's focus for
// the owner arrives in between, while the toolkit still counts a pop-up as
// open, and the toolkit drops it: the owner stays without an active window or
// a focused control, and keys go nowhere. Closing the pop-ups before hiding
// keeps the order the toolkit expects.
class PopupClosingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int result) override
    {
        while (QWidget* const popup = QApplication::activePopupWidget()) {
            if (!popup->close())
                break;
        }
        QFileDialog::done(result);
    }
};

QStringList NameFilters(std::string const& filter)
{
    QStringList const parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        QString masks = parts[index + 1];
        filters.append(parts[index] + " (" + masks.replace(';', ' ') + ")");
    }
    return filters;
}

QString Suffix(std::string const& defaultExt)
{
    QString suffix = QString::fromStdString(defaultExt);
    if (suffix.startsWith("*"))
        suffix.remove(0, 1);
    if (suffix.startsWith("."))
        suffix.remove(0, 1);
    return suffix;
}

// The toolkit's dialog would add the suffix to every name without a dot, so an
// existing file named "sky" could never be opened as itself.
QString WithDefaultSuffix(QString const& chosen, QString const& suffix)
{
    if (suffix.isEmpty() || !ExtractFileExt(chosen.toStdString()).empty() || QFileInfo::exists(chosen))
        return chosen;
    return chosen + '.' + suffix;
}

}

bool TOpenDialog::Execute()
{
    PopupClosingFileDialog dialog(Application->ModalOwner());
    // The toolkit's own dialog, not the desktop's: it behaves the same on every
    // desktop and can be driven by the end-to-end test.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(Filter));
    if (!m_fileName.empty())
        dialog.selectFile(QString::fromStdString(m_fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = WithDefaultSuffix(dialog.selectedFiles().constFirst(), Suffix(DefaultExt)).toStdString();
    return true;
}
