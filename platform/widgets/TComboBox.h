// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An editable drop-down list: the user either chooses an entry or types any
// text. Typed text is taken as it is: nothing is completed and nothing is
// added to the list.
class TComboBox : public QComboBox {
public:
    explicit TComboBox(QWidget* parent);

    std::vector<std::string> Items() const;
    // Replaces the entries, keeping the text; none is chosen afterwards.
    void SetItems(std::vector<std::string> const& items);

    std::string Text() const;
    // Sets the text with no entry chosen, whether or not it equals one.
    void SetText(std::string const& text);

    // The chosen entry's position, or -1. A typed text counts as choosing the
    // entry it equals exactly; any other text chooses none.
    int32_t ItemIndex() const { return m_itemIndex; }

    // Runs when the user chooses an entry or edits the text, after ItemIndex
    // and Text have followed; not when the program sets them.
    std::function<void()> OnChange;

private:
    void Chosen(int index);
    void Edited(QString const& text);

    int32_t m_itemIndex = -1;
};
