// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TFormAccessible.h"

#include "platform/widgets/TForm.h"

#include <QAccessibleWidget>

// Wraps a TForm in an interface with the window role; a null object or another type yields null.
QAccessibleInterface* CreateFormAccessible(QString const&, QObject* object)
{
    auto* const form = dynamic_cast<TForm*>(object);
    return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}
