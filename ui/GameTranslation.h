// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QLocale;
class QTranslator;

// The game's texts are written in Russian, which is what a player sees unless
// a catalogue of the game's texts in the player's language is installed: one
// file per language, `morvane_<language>.qm`, in one folder. A text a
// catalogue lacks (or leaves untranslated) stays Russian.

// The catalogue for `locale` in `directory`: the first of the locale's
// languages in order of preference that has a catalogue there ("en_US" is
// found as "morvane_en_US.qm", else "morvane_en.qm"). Looks only at those
// names, never lists the folder. Returns nullptr when none exists, and when
// Russian or the C locale comes before any language with a catalogue: the
// texts are then shown as written. Needs no application object.
std::unique_ptr<QTranslator> LoadGameTranslation(QLocale const& locale, QString const& directory);

// The language the game speaks with `catalogue`, one LoadGameTranslation
// found: the catalogue's, or without one Russian, in which the texts are
// written. The toolkit's own texts are to follow it, so that a player meets
// one language in every window and box.
QLocale GameLanguage(QTranslator const* catalogue);

// Where the program's catalogues are installed, found from the running
// program's own place: the same relative path leads from the installed
// program to the installed catalogues and from the build's program to the
// build's catalogues.
QString GameTranslationsDirectory();

// `text`, a source text of `context` marked with QT_TRANSLATE_NOOP, in the
// catalogue's language; the source text itself without a catalogue or where
// the catalogue has no translation. For texts needed before the application
// object exists.
QString Translated(QTranslator const* catalogue, char const* context, char const* text);
