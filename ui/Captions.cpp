// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Captions.h"

#include <QCoreApplication>

// Formats numbers for display: the count's wording goes through the installed translator, the size
// pair's does not.
std::string RemainingCaption(int32_t remaining)
{
    return QCoreApplication::translate("Captions", "Осталось: %1").arg(remaining).toStdString();
}

std::string SizePairCaption(int32_t first, int32_t second)
{
    return std::to_string(first) + "x" + std::to_string(second);
}
