// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The command a desktop's menu runs for the entry in `path`: its Exec line,
// split into words, without field codes (%f, %u, ...). Throws when the file
// cannot be read or has no Exec line.
std::vector<std::string> DesktopEntryCommand(std::string const& path);
