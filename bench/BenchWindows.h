// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opens the toolkit and creates the start and game windows, on the first call
// only, so that every window benchmark finds them whichever runs first. Without
// a display the windows are painted offscreen, into the same kind of backing
// store.
void OpenWindows();
