// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/CellText.h"

// Builds the text from both numbers: column 2, row 0 gives "(2, 0)".
std::string CellText(Cell cell)
{
    return "(" + std::to_string(cell.Col) + ", " + std::to_string(cell.Row) + ")";
}
