// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using Request = CommandLine::Request;

// Each row is one command line with what the parser must report for it. A row without a picture
// holds std::nullopt, which differs from an empty name, and a row without an error holds an empty
// Mistake.
struct Case {
    QStringList Arguments; // after the program's name
    Request Asked;
    std::optional<std::string> Picture;
    std::string Mistake;
};

TEST(CommandLine, readsThePictureAndTheOptions)
{
    Case const cases[] = {
        { {}, Request::Play, std::nullopt, "" },
        { { "photo.jpg" }, Request::Play, "photo.jpg", "" },
        { { "/home/anna/Pictures/лес.JPG" }, Request::Play, "/home/anna/Pictures/лес.JPG", "" },
        { { "--", "-dash.bmp" }, Request::Play, "-dash.bmp", "" },
        { { "--help" }, Request::Help, std::nullopt, "" },
        { { "-h" }, Request::Help, std::nullopt, "" },
        { { "photo.jpg", "--help" }, Request::Help, std::nullopt, "" },
        { { "--version" }, Request::Version, std::nullopt, "" },
        { { "-v" }, Request::Version, std::nullopt, "" },
        // Asking for help wins over a mistake beside it.
        { { "--bogus", "--help" }, Request::Help, std::nullopt, "" },
        { { "--bogus" }, Request::Mistake, std::nullopt, "Unknown option 'bogus'." },
        { { "-platform", "xcb" }, Request::Mistake, std::nullopt, "Unknown option 'platform'." },
        { { "one.jpg", "two.jpg" }, Request::Mistake, std::nullopt, "Only one picture can be opened, but 2 were named." },
    };
    for (Case const& expected : cases) {
        SCOPED_TRACE(expected.Arguments.join(' ').toStdString());
        // The program's name goes in front, as in argv, so a row lists only what the user typed. A
        // parser that took the first entry for a picture would fail at the empty row.
        CommandLine const read(QStringList { "morvane" } + expected.Arguments);
        EXPECT_EQ(read.Asked(), expected.Asked);
        EXPECT_EQ(read.Picture(), expected.Picture);
        EXPECT_EQ(read.Mistake(), expected.Mistake);
    }
}

TEST(CommandLine, helpNamesTheProgramAndEveryOption)
{
    std::string const help = CommandLine::HelpText();

    // The usage line must open the text and end in a line break. The whole text is streamed on
    // failure, since a failed starts_with shows only false.
    EXPECT_TRUE(help.starts_with("Usage: morvane [options] [picture]\n")) << help;
    for (char const* option : { "-h, --help", "-v, --version", "picture" })
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.find("--help-all"), std::string::npos);
    // regex_match must cover the entire text, so exactly one line such as "morvane 1.2.3" with its
    // line break passes, and a changed version number needs no change here.
    EXPECT_TRUE(std::regex_match(CommandLine::VersionText(), std::regex("morvane [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}

}
