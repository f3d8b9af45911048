// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The text the error box shows for an error's message (UTF-8): the message
// with a full stop appended when its last character sorts after "." in the
// character set, so "abc" and "5" gain one while "x)" and "" do not.
std::string ErrorBoxText(std::string const& message);
