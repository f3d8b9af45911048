#include "TImageList.h"

#include "Exception.h"

void TImageList::SetWidth(int32_t width)
{
    if (width != m_width)
        Release();
    m_width = width;
}

void TImageList::SetHeight(int32_t height)
{
    if (height != m_height)
        Release();
    m_height = height;
}

void TImageList::Release()
{
    m_count = 0;
    m_images.clear();
}

int32_t TImageList::Add(TBitmap const& image)
{
    if (image.Width() != m_width || image.Height() != m_height)
        throw EInvalidGraphic("Invalid image size");
    QImage const& pixels = image.Image();
    QImage const opaque = pixels.format() == QImage::Format_RGB32 ? pixels : pixels.convertToFormat(QImage::Format_RGB32);
    auto const slot = static_cast<std::size_t>(m_count);
    if (slot < m_images.size()) {
        TCanvas canvas(m_images[slot]);
        canvas.Draw(0, 0, opaque);
    } else {
        // A copy of its own, so later drawing on the bitmap leaves the list alone.
        m_images.push_back(opaque.copy());
    }
    return m_count++;
}

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index) const
{
    if (index < 0 || index >= m_count)
        return;
    canvas.Draw(x, y, m_images[static_cast<std::size_t>(index)]);
}
