// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/CellName.h"

#include <regex>

// Groups 1 and 2 hold the position, 4 the selection mark, 5 and 6 the home: "3, 2 выбрана, из 5,
// 7" gives Col 2, Row 1, Selected, HomeCol 4, HomeRow 6.
std::optional<CellName> CellName::Parse(std::string const& name)
{
    static std::regex const pattern(R"(^(\d+), (\d+) (на месте|(выбрана, )?из (\d+), (\d+))$)");
    std::smatch parts;
    if (!std::regex_match(name, parts, pattern))
        return std::nullopt;
    CellName cell;
    cell.Col = std::stoi(parts[1]) - 1;
    cell.Row = std::stoi(parts[2]) - 1;
    cell.Selected = parts[4].matched;
    bool const home = !parts[5].matched;
    cell.HomeCol = home ? cell.Col : std::stoi(parts[5]) - 1;
    cell.HomeRow = home ? cell.Row : std::stoi(parts[6]) - 1;
    return cell;
}
