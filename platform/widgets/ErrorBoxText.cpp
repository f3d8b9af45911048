// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ErrorBoxText.h"

std::string ErrorBoxText(std::string const& message)
{
    // In UTF-8 the last byte of a character beyond ASCII is a continuation byte
    // (0x80 and up), so comparing the last byte decides as comparing the last
    // character would.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}
