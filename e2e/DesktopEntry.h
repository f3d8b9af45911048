// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A menu entry, as a desktop's menu and its window list read it.
struct DesktopEntry {
    // The file's name without ".desktop": the name a Wayland desktop knows
    // the program's windows by.
    std::string Name;
    // The command the menu runs: the Exec line split into words, without
    // field codes (%f, %u, ...).
    std::vector<std::string> Command;
    // The class an X11 desktop knows the program's windows by; empty when
    // the entry names none.
    std::string StartupWMClass;
};

// Reads the entry in `path`. Throws when the file cannot be read or has no
// command.
DesktopEntry ReadDesktopEntry(std::filesystem::path const& path);
