// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TApplication.h"

#include <ostream>
#include <string>
#include <vector>

struct ShownBox {
    TMessageBoxIcon Icon;
    std::string Text;
    friend bool operator==(ShownBox const&, ShownBox const&) = default;
};

inline void PrintTo(ShownBox const& box, std::ostream* out)
{
    *out << (box.Icon == TMessageBoxIcon::Error ? "error box" : "plain box") << " \"" << box.Text << '"';
}

// The application object of one test, on the test program's toolkit
// application. Message boxes are recorded in Boxes instead of waiting for a user.
class TestApplication {
public:
    TestApplication()
        : m_application(m_argc, nullptr)
    {
        m_application.SetTitle("Morvane");
        m_application.MessageBox = [this](TMessageBoxIcon icon, std::string const& text) {
            Boxes.push_back({ icon, text });
        };
    }

    // The application with `forms` created in order, as the program's start-up
    // creates its windows: the first becomes the main form.
    template <typename... FormClass>
    explicit TestApplication(FormClass*&... forms)
        : TestApplication()
    {
        (m_application.CreateForm(forms), ...);
    }

    TApplication* operator->() { return &m_application; }

    std::vector<ShownBox> Boxes;

private:
    int m_argc = 0;
    TApplication m_application;
};
