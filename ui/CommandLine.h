// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QTranslator;

#include <optional>
#include <string>

// The program's command line: `morvane [PICTURE]`, `--help`, `--version`.
// It is read before the display is opened, so the two options work without
// one; without arguments the program starts as it always has. Its own texts
// are English, and can be translated by the game's catalogue.
class CommandLine {
public:
    enum class Request { Play, Help, Version, Mistake };

    // Reads `arguments`, the program's name first; a mistake is worded in the
    // language of `catalogue`, when one is given.
    explicit CommandLine(QStringList const& arguments, QTranslator const* catalogue = nullptr);

    Request Asked() const { return m_request; }
    // With Play: the picture to open when the start window shows, if named.
    std::optional<std::string> const& Picture() const { return m_picture; }
    // With Mistake: what is wrong, in one sentence.
    std::string const& Mistake() const { return m_mistake; }

    // What --help and --version print; the help in the language of `catalogue`.
    static std::string HelpText(QTranslator const* catalogue = nullptr);
    static std::string VersionText();
    // The line after a mistake: where to read how the program is used.
    static std::string HelpHint(QTranslator const* catalogue = nullptr);

private:
    Request m_request = Request::Play;
    std::optional<std::string> m_picture;
    std::string m_mistake;
};
