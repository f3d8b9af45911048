// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TComboBox.h"

#include "platform/widgets/TApplication.h"

#include <QLineEdit>

// Keeps the chosen position in m_itemIndex, apart from Qt's own current index. Only signals raised
// by the user's actions lead to OnChange, so the setters stay silent.
TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Must come first: the line edit connected below exists only once the box is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, &TComboBox::Chosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::Edited);
}

std::vector<std::string> TComboBox::Items() const
{
    std::vector<std::string> items;
    for (int index = 0; index < count(); ++index)
        items.push_back(itemText(index).toStdString());
    return items;
}

void TComboBox::SetItems(std::vector<std::string> const& items)
{
    // Saved because clear() empties the edit field too.
    QString const text = currentText();
    clear();
    for (std::string const& item : items)
        addItem(QString::fromStdString(item));
    // Adding to an empty box selects its first entry; deselecting blanks the text, so the text is
    // restored last.
    setCurrentIndex(-1);
    setEditText(text);
    m_itemIndex = -1;
}

std::string TComboBox::Text() const
{
    return currentText().toStdString();
}

void TComboBox::SetText(std::string const& text)
{
    setCurrentIndex(-1);
    setEditText(QString::fromStdString(text));
    m_itemIndex = -1;
}

void TComboBox::Chosen(int index)
{
    m_itemIndex = index;
    Application->Fire(OnChange);
}

void TComboBox::Edited(QString const& text)
{
    // With entries "a" and "b", typing "b" gives 1 and "B" gives -1.
    m_itemIndex = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    Application->Fire(OnChange);
}
