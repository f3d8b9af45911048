// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/DesktopEntry.h"

#include "e2e/EndToEndFailure.h"

#include <fstream>
#include <sstream>

// Reads a menu entry line by line, keeping only keys inside the [Desktop Entry] group, and fails
// when that yields no command.
DesktopEntry ReadDesktopEntry(std::filesystem::path const& path)
{
    std::ifstream file(path);
    if (!file)
        throw EndToEndFailure("cannot read the menu entry " + path.string());
    DesktopEntry entry;
    entry.Name = path.stem().string();
    bool inEntry = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('[')) {
            // Any other group header switches reading off, so the Exec line of an additional
            // action is not taken for the program's own.
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && line.starts_with("Exec=") && entry.Command.empty()) {
            // Words are split at white space alone: "Exec=game %f" gives just "game".
            std::istringstream words(line.substr(5));
            for (std::string word; words >> word;) {
                if (!word.starts_with('%'))
                    entry.Command.push_back(word);
            }
        } else if (inEntry && line.starts_with("StartupWMClass=")) {
            entry.StartupWMClass = line.substr(15);
        }
    }
    if (entry.Command.empty())
        throw EndToEndFailure("the menu entry " + path.string() + " has no command");
    return entry;
}
