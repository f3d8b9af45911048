// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>
#include <string>

// The program's command line: `morvane [PICTURE]`, `--help`, `--version`.
// It is read before the display is opened, so the two options work without
// one; without arguments the program starts as it always has.
class CommandLine {
public:
    enum class Request { Play, Help, Version, Mistake };

    // Reads `arguments`, the program's name first.
    explicit CommandLine(QStringList const& arguments);

    Request Asked() const { return m_request; }
    // With Play: the picture to open when the start window shows, if named.
    std::optional<std::string> const& Picture() const { return m_picture; }
    // With Mistake: what is wrong, in one sentence.
    std::string const& Mistake() const { return m_mistake; }

    // What --help and --version print.
    static std::string HelpText();
    static std::string VersionText();

private:
    Request m_request = Request::Play;
    std::optional<std::string> m_picture;
    std::string m_mistake;
};
