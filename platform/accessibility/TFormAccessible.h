// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology (a screen reader) is told about a form: a window
// named by its caption. Without it the toolkit sees a plain widget, a "filler"
// to a screen reader, which then finds no window to read the title of.
//
// The factory for QAccessible::installFactory: this interface for a TForm,
// nothing for any other object.
QAccessibleInterface* CreateFormAccessible(QString const& className, QObject* object);
