// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/TImageAccessible.h"

#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include <QMetaObject>
#include <QPointer>

// Presents a TImage as a graphic whose name is worked out at each request, and turns the press
// action into a queued Click(). Create filters by type, which lets Image() cast without a check.
TImageAccessible::TImageAccessible(TImage* image)
    : QAccessibleWidget(image, QAccessible::Graphic)
{
}

QAccessibleInterface* TImageAccessible::Create(QString const&, QObject* object)
{
    auto* const image = dynamic_cast<TImage*>(object);
    return image ? new TImageAccessible(image) : nullptr;
}

TImage* TImageAccessible::Image() const
{
    return static_cast<TImage*>(widget());
}

QString TImageAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name)
        return QAccessibleWidget::text(type);
    TPicture& picture = Image()->Picture();
    // A missing graphic and an empty one are treated alike: both fall through to the panel's
    // caption.
    if (picture.Graphic() && !picture.Graphic()->Empty())
        return QString::number(picture.Width()) + 'x' + QString::number(picture.Height());
    auto const* const panel = dynamic_cast<TPanel const*>(Image()->parentWidget());
    return panel ? QString::fromStdString(panel->Caption()) : QString();
}

QStringList TImageAccessible::actionNames() const
{
    return { pressAction() };
}

void TImageAccessible::doAction(QString const& actionName)
{
    if (actionName != pressAction())
        return;
    // The image may be gone before the event loop reaches this call, so the lambda holds a guarded
    // pointer and tests it.
    QMetaObject::invokeMethod(
        Image(), [image = QPointer(Image())] {
            if (image)
                image->Click();
        },
        Qt::QueuedConnection);
}
