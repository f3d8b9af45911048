// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/DesktopEntry.h"

#include "e2e/EndToEndFailure.h"

#include <fstream>
#include <sstream>

std::vector<std::string> DesktopEntryCommand(std::string const& path)
{
    std::ifstream file(path);
    if (!file)
        throw EndToEndFailure("cannot read the menu entry " + path);
    bool inEntry = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with("Exec=")) {
            std::istringstream words(line.substr(5));
            std::vector<std::string> command;
            for (std::string word; words >> word;) {
                if (!word.starts_with('%'))
                    command.push_back(word);
            }
            if (!command.empty())
                return command;
        }
    }
    throw EndToEndFailure("the menu entry " + path + " has no command");
}
