// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include "ui/GameTranslation.h"

#include <QCommandLineParser>

namespace {

// One of the program's own texts in the catalogue's language. The parser's
// words ("Usage:", "Options:") are the toolkit's and stay English: its
// catalogues need the application object, which does not exist yet.
QString Text(QTranslator const* catalogue, char const* text)
{
    return Translated(catalogue, "CommandLine", text);
}

// The parser with the program's options, shared by reading and the help text.
class MorvaneParser : public QCommandLineParser {
public:
    // Qt's own help option would also offer --help-all, the toolkit's options,
    // which the program does not take.
    explicit MorvaneParser(QTranslator const* catalogue)
        : help(QStringList { "h", "help" }, Text(catalogue, QT_TRANSLATE_NOOP("CommandLine", "Show this help and exit.")))
        , version(QStringList { "v", "version" },
              Text(catalogue, QT_TRANSLATE_NOOP("CommandLine", "Show the version and exit.")))
    {
        addOption(help);
        addOption(version);
        // -platform is one unknown option, not eight unknown letters.
        setSingleDashWordOptionMode(ParseAsLongOptions);
        setApplicationDescription(Text(
            catalogue, QT_TRANSLATE_NOOP("CommandLine", "Morvane: put a scrambled picture back together, tile by tile.")));
        addPositionalArgument("picture",
            Text(catalogue, QT_TRANSLATE_NOOP("CommandLine", "A JPEG, BMP or icon file to open when the start window shows.")),
            "[picture]");
    }

    QCommandLineOption const help;
    QCommandLineOption const version;
};

}

CommandLine::CommandLine(QStringList const& arguments, QTranslator const* catalogue)
{
    MorvaneParser parser(catalogue);
    bool const understood = parser.parse(arguments);
    if (parser.isSet(parser.help))
        m_request = Request::Help;
    else if (parser.isSet(parser.version))
        m_request = Request::Version;
    else if (!understood)
        m_mistake = parser.errorText().toStdString();
    else if (parser.positionalArguments().size() > 1)
        m_mistake = Text(catalogue, QT_TRANSLATE_NOOP("CommandLine", "Only one picture can be opened, but %1 were named."))
                        .arg(parser.positionalArguments().size())
                        .toStdString();
    else if (!parser.positionalArguments().isEmpty())
        m_picture = parser.positionalArguments().constFirst().toStdString();

    if (!m_mistake.empty())
        m_request = Request::Mistake;
}

std::string CommandLine::HelpText(QTranslator const* catalogue)
{
    // The parser takes the program's name from the application object, which
    // does not exist before the display is opened.
    return MorvaneParser(catalogue).helpText().replace("<executable_name>", "morvane").toStdString();
}

std::string CommandLine::VersionText()
{
    return "morvane " MORVANE_VERSION "\n";
}

std::string CommandLine::HelpHint(QTranslator const* catalogue)
{
    return Text(catalogue, QT_TRANSLATE_NOOP("CommandLine", "Try 'morvane --help' for more information.")).toStdString();
}
