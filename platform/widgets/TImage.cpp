// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TImage.h"

#include "platform/graphics/PictureReduction.h"
#include "platform/widgets/TApplication.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::Click()
{
    Application->Fire(OnClick);
}

void TImage::PictureChanged()
{
    m_scaled = QImage();
    m_scaledSize = QSize();
    update();
    // The accessible name is the picture's size.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

QSize TImage::DeviceSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void TImage::paintEvent(QPaintEvent*)
{
    qreal const ratio = devicePixelRatioF();
    QSize const deviceSize = DeviceSize();
    if (m_scaledSize != deviceSize || m_scaledRatio != ratio) {
        m_scaledSize = deviceSize;
        m_scaledRatio = ratio;
        m_scaled = ScaledPicture(deviceSize, ratio);
    }
    if (!m_scaled.isNull())
        QPainter(this).drawImage(QPointF(0, 0), m_scaled);
}

QImage TImage::ScaledPicture(QSize deviceSize, qreal ratio)
{
    TGraphic const* const graphic = m_picture.Graphic();
    if (!graphic || graphic->Empty() || deviceSize.isEmpty())
        return {};
    try {
        // Averaging the pixels under each target pixel shrinks a large photo
        // without aliasing, reading it once in its own format. A side the
        // control has more pixels for is then enlarged smoothly from the small
        // reduced preview, so no paint ever scales or converts the whole picture.
        PreviewPicture const preview = graphic->PreviewImage(deviceSize);
        QImage scaled = ReducePicture(preview, deviceSize.boundedTo(preview.Pixels.size()), clBtnFace());
        if (scaled.size() != deviceSize)
            scaled = scaled.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        return scaled;
    } catch (...) {
        // Shown once the paint is over: the error box's own event loop would
        // paint again from inside this paint. The failed size is not retried.
        QTimer::singleShot(0, this, [error = std::current_exception()] {
            Application->Invoke([&] { std::rethrow_exception(error); });
        });
        return {};
    }
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    bool const clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked)
        Click();
}
