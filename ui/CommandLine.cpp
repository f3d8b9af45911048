// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include <QCommandLineParser>

namespace {

// The parser with the program's options, shared by reading and the help text.
class MorvaneParser : public QCommandLineParser {
public:
    // Qt's own help option would also offer --help-all, the toolkit's options,
    // which the program does not take.
    MorvaneParser()
        : help(QStringList { "h", "help" }, "Show this help and exit.")
        , version(QStringList { "v", "version" }, "Show the version and exit.")
    {
        addOption(help);
        addOption(version);
        // -platform is one unknown option, not eight unknown letters.
        setSingleDashWordOptionMode(ParseAsLongOptions);
        setApplicationDescription("Morvane: put a scrambled picture back together, tile by tile.");
        addPositionalArgument("picture", "A JPEG, BMP or icon file to open when the start window shows.",
            "[picture]");
    }

    QCommandLineOption const help;
    QCommandLineOption const version;
};

}

CommandLine::CommandLine(QStringList const& arguments)
{
    MorvaneParser parser;
    bool const understood = parser.parse(arguments);
    if (parser.isSet(parser.help))
        m_request = Request::Help;
    else if (parser.isSet(parser.version))
        m_request = Request::Version;
    else if (!understood)
        m_mistake = parser.errorText().toStdString();
    else if (parser.positionalArguments().size() > 1)
        m_mistake = "Only one picture can be opened, but " + std::to_string(parser.positionalArguments().size())
            + " were named.";
    else if (!parser.positionalArguments().isEmpty())
        m_picture = parser.positionalArguments().constFirst().toStdString();

    if (!m_mistake.empty())
        m_request = Request::Mistake;
}

std::string CommandLine::HelpText()
{
    // The parser takes the program's name from the application object, which
    // does not exist before the display is opened.
    return MorvaneParser().helpText().replace("<executable_name>", "morvane").toStdString();
}

std::string CommandLine::VersionText()
{
    return "morvane " MORVANE_VERSION "\n";
}
