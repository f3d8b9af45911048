// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/AccessibleWidgets.h"

#include "platform/accessibility/TDrawGridAccessible.h"
#include "platform/accessibility/TFormAccessible.h"
#include "platform/accessibility/TImageAccessible.h"

#include <QAccessible>

void InstallAccessibleWidgets()
{
    [[maybe_unused]] static bool const installed = [] {
        QAccessible::installFactory(CreateFormAccessible);
        QAccessible::installFactory(TImageAccessible::Create);
        QAccessible::installFactory(TDrawGridAccessible::Create);
        return true;
    }();
}
