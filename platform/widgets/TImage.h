// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/TPicture.h"

#include <QImage>
#include <QWidget>

#include <functional>

// Shows its picture stretched over its whole area, whatever the picture's
// proportions, a picture with transparency laid over the face colour as the
// tiles show it (OverFace.h). While the picture is empty it paints nothing, so
// whatever lies behind it shows through.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    // Changes to the picture (a load, new pixels) repaint the control.
    TPicture& Picture() { return m_picture; }

    // The control's size in device pixels: the size its picture is shown at.
    QSize DeviceSize() const;

    // Runs on a left-button click: pressed and released over the control, and
    // on Click().
    std::function<void()> OnClick;
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PictureChanged();
    QImage ScaledPicture(QSize deviceSize, qreal ratio);

    TPicture m_picture;
    // The picture scaled once to the control's size in device pixels; painting
    // only copies it, since reducing a large photo takes far longer than a paint.
    QImage m_scaled;
    QSize m_scaledSize;
    qreal m_scaledRatio = 0;
    bool m_pressed = false;
};
