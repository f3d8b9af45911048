// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GameTranslation.h"

#include <QLocale>
#include <QTranslator>

#include <filesystem>
#include <system_error>

std::unique_ptr<QTranslator> LoadGameTranslation(QLocale const& locale, QString const& directory)
{
    if (directory.isEmpty())
        return nullptr;
    auto catalogue = std::make_unique<QTranslator>();
    for (QString language : locale.uiLanguages()) {
        // The texts are written in Russian: a player who prefers it, or the
        // plain C locale, gets them as they are, whatever else is ranked lower.
        QLocale::Language const spoken = QLocale(language).language();
        if (spoken == QLocale::Russian || spoken == QLocale::C)
            return nullptr;
        // The most specific name first: en_US, then en.
        language.replace('-', '_');
        for (;;) {
            if (catalogue->load("morvane_" + language, directory, QStringLiteral(""), ".qm"))
                return catalogue;
            qsizetype const cut = language.lastIndexOf('_');
            if (cut < 0)
                break;
            language.truncate(cut);
        }
    }
    return nullptr;
}

QLocale GameLanguage(QTranslator const* catalogue)
{
    return catalogue ? QLocale(catalogue->language()) : QLocale(QLocale::Russian, QLocale::Russia);
}

QString GameTranslationsDirectory()
{
    // The kernel's link rather than the application object's idea of it, so
    // that the command line's answers, given before that object exists, are
    // translated too.
    std::error_code error;
    std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return QString::fromStdString((program.parent_path() / MORVANE_TRANSLATIONS_FROM_PROGRAM).lexically_normal().string());
}

QString Translated(QTranslator const* catalogue, char const* context, char const* text)
{
    QString const translation = catalogue ? catalogue->translate(context, text) : QString();
    return translation.isEmpty() ? QString::fromUtf8(text) : translation;
}
