// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TForm.h"
#include "platform/widgets/TMemo.h"

#include <QCoreApplication>
#include <QString>

// The help window: how to play, with every key and mouse action, and what
// the program is (its version, licence and manual page), in the player's
// language. It is made the first time the player asks for it, so start-up
// does not pay for it, and kept from then on; it blocks no other window.
class THelpForm : public TForm {
    Q_DECLARE_TR_FUNCTIONS(THelpForm)

public:
    THelpForm();

    TMemo* HelpMemo;

    // The whole text the window shows.
    static QString HelpText();
};

// Nullptr until the help is first asked for.
extern THelpForm* HelpForm;

// Shows the help window as a window of the one the player is in (making it
// first if need be), in front and active; the game goes on meanwhile.
void ShowHelp();
