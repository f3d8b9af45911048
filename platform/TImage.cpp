#include "TImage.h"

#include "TApplication.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged()
{
    m_scaled = QImage();
    m_scaledSize = QSize();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    qreal const ratio = devicePixelRatioF();
    QSize const deviceSize = (QSizeF(size()) * ratio).toSize();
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
    if (!graphic || graphic->Empty())
        return {};
    try {
        // Smooth scaling averages the source pixels under each target pixel, so
        // a large photo shrinks without aliasing.
        QImage scaled = graphic->ToImage().scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
        Application->Fire(OnClick);
}
