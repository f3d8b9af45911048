// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class TImage;

// What assistive technology (a screen reader) is told about a picture control:
// an image named by what the user sees there (the caption of the panel behind
// it while it is empty, else the picture's size, "800x600"), with a press
// action that clicks it.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image);

    // The factory for QAccessible::installFactory: this interface for a
    // TImage, nothing for any other object.
    static QAccessibleInterface* Create(QString const& className, QObject* object);

    QString text(QAccessible::Text type) const override;
    QStringList actionNames() const override;
    // The click runs once the caller has had its answer: it may open a modal
    // dialog, and the caller (a screen reader) must not wait for that to close.
    void doAction(QString const& actionName) override;

private:
    TImage* Image() const;
};
