// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A cell of the board, counted from 0 at the top-left.
struct Cell {
    int Col = 0;
    int Row = 0;

    friend bool operator==(Cell const&, Cell const&) = default;
    std::string Text() const
    {
        std::string text = "(";
        text += std::to_string(Col);
        text += ", ";
        text += std::to_string(Row);
        text += ")";
        return text;
    }
};
