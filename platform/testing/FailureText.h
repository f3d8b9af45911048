// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Exception.h"

#include <functional>
#include <string>

// The text of the error `action` raises, as the error box would show it before
// its full stop; "(no failure)" when it raises none.
inline std::string FailureText(std::function<void()> const& action)
{
    try {
        action();
    } catch (Exception const& error) {
        return error.what();
    }
    return "(no failure)";
}

// `text` with the file name in place of its "%s", as failures name the file.
inline std::string NamingFile(std::string text, std::string const& fileName)
{
    if (auto const at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fileName);
    return text;
}
