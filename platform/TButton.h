#pragma once

#include <QPushButton>

#include <functional>
#include <string>

// A push button; OnClick runs when it is pressed with the mouse or the keyboard.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string const& caption);

    std::function<void()> OnClick;
};
