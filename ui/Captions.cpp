// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Captions.h"

std::string RemainingCaption(int32_t remaining)
{
    return std::string(RemainingCaptionPrefix) + std::to_string(remaining);
}

std::string SizePairCaption(int32_t first, int32_t second)
{
    return std::to_string(first) + "x" + std::to_string(second);
}
