// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/DragAndDrop.h"
#include "platform/testing/LabelFit.h"
#include "platform/testing/ModalWindows.h"
#include "ui/CommandLine.h"
#include "ui/GameTranslation.h"
#include "ui/HelpUnit.h"
#include "ui/StartFormLayout.h"
#include "ui/tests/TwoByTwoGame.h"

#include <QAccessibleInterface>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QFontMetrics>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's catalogue for `locale` (a LANG value) from `directory`, installed
// for as long as this object lives, as the program installs it at start-up.
class InstalledCatalogue {
public:
    // A null catalogue is a normal result, for a language that has none; nothing is installed then
    // and the texts stay as written. Installing needs a QCoreApplication that already exists.
    InstalledCatalogue(std::string const& locale, QString const& directory)
        : m_catalogue(LoadGameTranslation(QLocale(QString::fromStdString(locale)), directory))
    {
        if (m_catalogue)
            QCoreApplication::installTranslator(m_catalogue.get());
    }

    bool Found() const { return m_catalogue != nullptr; }
    // Borrowed: null when no catalogue was found, otherwise valid only as long as this object.
    QTranslator const* Catalogue() const { return m_catalogue.get(); }

private:
    // installTranslator does not take ownership, so the catalogue must be kept here. QTranslator's
    // destructor also takes it out of the application, which ends the installation.
    std::unique_ptr<QTranslator> m_catalogue;
};

// Every text of the game in one locale.
struct LocaleTexts {
    // A LANG value. It also gives the test its name, and a leading "en" tells the tests to expect
    // the English catalogue.
    std::string Locale;
    std::string PictureArea;
    std::string PictureSizeLabel;
    std::string StartButton;
    std::string TileSizeLabel;
    std::string TilesLabel;
    std::string Board;
    std::string RemainingTwo; // the title and the board's description, 2 cells misplaced
    std::string RemainingNone;
    std::string Completion;
    // The cells of the 2 x 2 game: misplaced, at home, misplaced and selected.
    std::string MisplacedCell;
    // Cells are named column first and counted from one: the cell at column 1, row 0 is "2, 1".
    std::string HomeCell;
    std::string SelectedCell;
    // The number in the text matches the two pictures that the command-line test names.
    std::string TooManyPictures;
    std::string HelpHint;
    std::string HelpTitle;
    std::string HelpFirstLine;
    // The toolkit's own texts: the file dialog's title and a Cancel button.
    std::string ToolkitOpen;
    std::string ToolkitCancel;
};

// The game's texts as written: the language of C, Russian and any locale
// without a catalogue.
LocaleTexts AsWritten(std::string locale)
{
    // The values go in by position and nearly all are strings, so a field added to LocaleTexts
    // needs its value at the same place here and in the English row; a mix-up would still compile.
    // The two command-line messages are English even in this set.
    return { std::move(locale), "Нажми сюда", "Размер картинки:", "Старт", "Размер фрагмента:", "Фрагментов:",
        "Игровое поле", "Осталось: 2", "Осталось: 0", "Картинка собрана!", "1, 1 из 2, 2", "2, 1 на месте",
        "1, 1 выбрана, из 2, 2", "Only one picture can be opened, but 2 were named.",
        "Try 'morvane --help' for more information.", "Morvane: справка", "КАК ИГРАТЬ", "Открыть", "Отмена" };
}

std::vector<LocaleTexts> const Locales {
    AsWritten("C.UTF-8"),
    AsWritten("POSIX"),
    AsWritten("ru_RU.UTF-8"),
    { "en_US.UTF-8", "Click here", "Picture size:", "Start", "Tile size:", "Tiles:", "Game board", "Remaining: 2",
        "Remaining: 0", "The picture is complete!", "1, 1 from 2, 2", "2, 1 in place", "1, 1 selected, from 2, 2",
        "Only one picture can be opened, but 2 were named.", "Try 'morvane --help' for more information.",
        "Morvane: help", "HOW TO PLAY", "Open", "Cancel" },
    // A language without a catalogue.
    AsWritten("de_DE.UTF-8"),
};

// GoogleTest finds this by argument-dependent lookup and prints the locale in place of the raw
// bytes of the whole struct.
void PrintTo(LocaleTexts const& texts, std::ostream* out)
{
    *out << texts.Locale;
}

std::string LocaleName(testing::TestParamInfo<LocaleTexts> const& info)
{
    std::string name;
    // Test names take only letters, digits and underscores, so "en_US.UTF-8" becomes
    // "en_US_UTF_8". Two locales must not become equal this way. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char c : info.param.Locale)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

QString const BuildCatalogues = MORVANE_BUILD_TRANSLATIONS_DIR;

// The two windows as start-up makes them, with the locale's catalogue
// installed first, and a 2 x 2 game dealt in the game window.
class GameInLocale : public testing::WithParamInterface<LocaleTexts>, public InstalledCatalogue, public TwoByTwoGame {
protected:
    // Bases are built in the order of the class head, whatever this list says: the catalogue is
    // installed before TwoByTwoGame creates the windows, which therefore take their texts from it.
    // Destruction runs the other way, so the windows go first. GetParam() works here because
    // GoogleTest sets the parameter before it builds the fixture.
    GameInLocale()
        : InstalledCatalogue(GetParam().Locale, BuildCatalogues)
    {
    }

    // Qt owns and caches the interface, so callers must not delete it.
    static QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(GameForm->MorvaneGrid); }
    static std::string NameOf(int32_t col, int32_t row)
    {
        // cellAt takes the row first, the opposite of this method's own order.
        return Board()->tableInterface()->cellAt(row, col)->text(QAccessible::Name).toStdString();
    }
};

TEST_P(GameInLocale, theStartWindowShowsTheLocalesTextsAndEachFitsItsControl)
{
    LocaleTexts const& expected = GetParam();
    EXPECT_EQ(Found(), expected.Locale.starts_with("en"));
    // The window keeps its size in each locale, so a longer translation has to fit the space there
    // is.
    EXPECT_EQ(StartForm->size(), StartFormLayout::ClientSize);

    EXPECT_EQ(StartForm->Panel1->Caption(), expected.PictureArea);
    EXPECT_EQ(StartForm->StartBtn->Caption(), expected.StartButton);
    for (auto const& [label, text] : std::vector<std::pair<TLabel*, std::string>> {
             { StartForm->Label1, expected.PictureSizeLabel },
             { StartForm->Label3, expected.TileSizeLabel },
             { StartForm->Label2, expected.TilesLabel },
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(label->Caption(), text);
        EXPECT_TRUE(FitsItsText(*label));
    }
    // The labels before the sizes end before the sizes begin.
    EXPECT_LT(StartForm->Label1->geometry().right(), StartForm->SizeLbl->x());
    EXPECT_LT(StartForm->Label3->geometry().right(), StartForm->TileSizeCmbBox->x());
    EXPECT_LT(StartForm->Label2->geometry().right(), StartForm->TileLbl->x());
    QFontMetrics const button = StartForm->StartBtn->fontMetrics();
    // More than 8 pixels must stay free beside the text. On a button 75 pixels wide the text may
    // take at most 66.
    EXPECT_LT(button.horizontalAdvance(StartForm->StartBtn->text()), StartForm->StartBtn->width() - 8);
}

TEST_P(GameInLocale, theGameWindowAndAScreenReaderHearTheLocalesTexts)
{
    LocaleTexts const& expected = GetParam();
    EXPECT_EQ(GameForm->Caption(), expected.RemainingTwo);
    EXPECT_EQ(Board()->text(QAccessible::Name).toStdString(), expected.Board);
    EXPECT_EQ(Board()->text(QAccessible::Description).toStdString(), expected.RemainingTwo);
    EXPECT_EQ(NameOf(0, 0), expected.MisplacedCell);
    EXPECT_EQ(NameOf(1, 0), expected.HomeCell);

    // The first click only selects the misplaced tile, which changes the cell's name. The second,
    // on (1, 1), swaps the two misplaced tiles, and that completes the picture.
    Click(0, 0);
    EXPECT_EQ(NameOf(0, 0), expected.SelectedCell);
    Click(1, 1);
    EXPECT_EQ(GameForm->Caption(), expected.RemainingNone);
    EXPECT_EQ(Board()->tableInterface()->cellAt(1, 1)->text(QAccessible::Description).toStdString(),
        expected.RemainingNone);
    // Compares the whole list, so a second box or one with an icon fails as well.
    EXPECT_EQ(m_application.Boxes, (std::vector<ShownBox> { { TMessageBoxIcon::None, expected.Completion } }));
}

TEST_P(GameInLocale, theCommandLineAnswersInTheLocalesLanguage)
{
    LocaleTexts const& expected = GetParam();
    // Null for the locales without a catalogue. It is passed on as it is, so CommandLine has to
    // answer null with the texts as written.
    std::unique_ptr<QTranslator> const catalogue
        = LoadGameTranslation(QLocale(QString::fromStdString(expected.Locale)), BuildCatalogues);
    CommandLine const read({ "morvane", "one.jpg", "two.jpg" }, catalogue.get());
    EXPECT_EQ(read.Mistake(), expected.TooManyPictures);
    EXPECT_EQ(CommandLine::HelpHint(catalogue.get()), expected.HelpHint);
    // The help text is the same with and without a catalogue, unlike the help window's text, which
    // is translated.
    EXPECT_EQ(CommandLine::HelpText(catalogue.get()), CommandLine::HelpText());
}

TEST_P(GameInLocale, theHelpWindowSpeaksTheLocalesLanguageThroughout)
{
    LocaleTexts const& expected = GetParam();
    // Built in the test body, when the fixture has already installed the catalogue.
    THelpForm const help;
    QString const text = QString::fromStdString(help.HelpMemo->Text());

    EXPECT_EQ(help.Caption(), expected.HelpTitle);
    EXPECT_EQ(text.section('\n', 0, 0).toStdString(), expected.HelpFirstLine);
    bool const english = expected.Locale.starts_with("en");
    // A single Cyrillic letter anywhere is enough, so one paragraph left untranslated fails the
    // English run. The other locales need at least one such letter.
    bool const cyrillic = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
    EXPECT_EQ(cyrillic, !english) << "every paragraph translated";
}

TEST_P(GameInLocale, theToolkitsFileDialogSpeaksTheGamesLanguageAndKeepsItsFilter)
{
    LocaleTexts const& expected = GetParam();
    // As start-up does once the game's catalogue is installed.
    m_application->SetToolkitLanguage(GameLanguage(Catalogue()));
    QString title;
    QStringList filters;
    QString cancel;
    // Has to be in place before Execute(), which does not return until the dialog is closed. The
    // texts are copied out while the dialog is open, and reject() then ends it, so Execute()
    // returns false.
    ModalWindowAnswer const answer([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
        dialog.reject();
    });

    EXPECT_FALSE(StartForm->PictureOpenDlg.Execute());

    EXPECT_EQ(title.toStdString(), expected.ToolkitOpen);
    EXPECT_EQ(cancel.toStdString(), expected.ToolkitCancel);
    // The filters are expected untranslated in each locale.
    EXPECT_EQ(filters, (QStringList { "Jpeg (*.jpg)", "bmp (*.bmp)" }));
}

// Each test of the fixture runs once per row of Locales, so a new row there is enough to cover
// another locale.
INSTANTIATE_TEST_SUITE_P(Locales, GameInLocale, testing::ValuesIn(Locales), LocaleName);

// A catalogue in the making: one text translated, one left empty, one drafted
// but not marked finished, the others not there at all.
class StartWindowWithPartialCatalogue : public testing::Test {
protected:
    // Declared before the application, because members are built in this order and the windows
    // must find the catalogue installed when they are created.
    InstalledCatalogue m_catalogue { "fr_FR.UTF-8", MORVANE_PARTIAL_TRANSLATIONS_DIR };
    TestApplication m_application { StartForm, GameForm };
};

TEST_F(StartWindowWithPartialCatalogue, showsWhatIsFinishedAndTheWrittenTextForTheRest)
{
    // Three of the four texts below are the written ones and would also appear with no catalogue
    // at all, so its presence is checked first.
    ASSERT_TRUE(m_catalogue.Found());
    EXPECT_EQ(StartForm->Panel1->Caption(), "Cliquez ici");
    EXPECT_EQ(StartForm->Label1->Caption(), "Размер картинки:") << "left empty";
    EXPECT_EQ(StartForm->Label3->Caption(), "Размер фрагмента:") << "a draft";
    EXPECT_EQ(StartForm->StartBtn->Caption(), "Старт") << "missing";
}

// Why the start window refuses a drop, in one locale.
struct DropRefusals {
    std::string Locale;
    // Kept without the closing full stop, which the test adds when it compares the boxes.
    std::string SeveralFiles;
    std::string NoLocalFile;
};

void PrintTo(DropRefusals const& refusals, std::ostream* out) { *out << refusals.Locale; }

class RefusedDropInLocale : public testing::Test,
                            public testing::WithParamInterface<DropRefusals>,
                            public InstalledCatalogue {
protected:
    // The catalogue is a base and the application a member, so the catalogue is installed before
    // the windows exist.
    RefusedDropInLocale()
        : InstalledCatalogue(GetParam().Locale, BuildCatalogues)
    {
    }

    TestApplication m_application { StartForm, GameForm };
};

TEST_P(RefusedDropInLocale, saysWhyInTheLocalesLanguage)
{
    StartForm->show();
    // In the coordinates of the panel's parent, which are the ones the drop on the form needs.
    QPoint const pictureArea = StartForm->Panel1->geometry().center();

    ASSERT_TRUE(DragAndDrop(*StartForm, pictureArea,
        { QUrl::fromLocalFile("/pictures/sea.jpg"), QUrl::fromLocalFile("/pictures/lake.jpg") }));
    // A single item this time, so the refusal can only be about its not being a local file.
    ASSERT_TRUE(DragAndDrop(*StartForm, pictureArea, { QUrl("https://example.org/sea.jpg") }));
    // The boxes need not have appeared when the drops return, so the event loop runs until both
    // are recorded or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_application.Boxes.size() == 2; }));

    EXPECT_EQ(m_application.Boxes,
        (std::vector<ShownBox> { { TMessageBoxIcon::Error, GetParam().SeveralFiles + "." },
            { TMessageBoxIcon::Error, GetParam().NoLocalFile + "." } }));
}

INSTANTIATE_TEST_SUITE_P(Locales, RefusedDropInLocale,
    testing::Values(
        DropRefusals { "C.UTF-8", "Сюда можно перетащить только одну картинку",
            "Сюда можно перетащить только файл картинки с этого компьютера" },
        DropRefusals { "en_US.UTF-8", "Only one picture can be dropped here",
            "Only a picture file on this computer can be dropped here" }),
    [](testing::TestParamInfo<DropRefusals> const& refusals) {
        // Names must be unique within the suite, so this holds for one English and one other row
        // only.
        return std::string(refusals.param.Locale.starts_with("en") ? "English" : "Russian");
    });

TEST(GameTranslation, isFoundForALanguageWithACatalogueOnly)
{
    // The C locale and Russian need none; German has none.
    for (char const* locale : { "C", "ru_RU", "ru_UA", "de_DE" })
        EXPECT_EQ(LoadGameTranslation(QLocale(locale), BuildCatalogues), nullptr) << locale;
    // The catalogue is chosen by language, so a country other than that of the en_US row finds it
    // too.
    EXPECT_NE(LoadGameTranslation(QLocale("en_GB"), BuildCatalogues), nullptr) << "English of any country";
    EXPECT_EQ(LoadGameTranslation(QLocale("en_US"), ""), nullptr) << "no folder";
}

}
