// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts the accessible objects of forms, picture controls and draw grids in
// place, so that assistive technology (a screen reader) asks them before the
// toolkit's own. Called once, when the program or a test program starts, after
// the application object exists; calling it again changes nothing.
void InstallAccessibleWidgets();
