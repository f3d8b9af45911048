#pragma once

#include <string>

// A cell of the board, counted from 0 at the top-left.
struct Cell {
    int Col = 0;
    int Row = 0;

    friend bool operator==(Cell const&, Cell const&) = default;
    std::string Text() const { return "(" + std::to_string(Col) + ", " + std::to_string(Row) + ")"; }
};
