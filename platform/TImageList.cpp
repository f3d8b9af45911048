#include "TImageList.h"

#include "Exception.h"

void TImageList::SetWidth(int32_t width)
{
    if (width != m_width)
        Clear();
    m_width = width;
}

void TImageList::SetHeight(int32_t height)
{
    if (height != m_height)
        Clear();
    m_height = height;
}

int32_t TImageList::Add(TBitmap const& image)
{
    if (image.Width() != m_width || image.Height() != m_height)
        throw EInvalidGraphic("Invalid image size");
    QImage const& pixels = image.Image();
    // A copy of its own, so later drawing on the bitmap leaves the list alone.
    m_images.push_back(pixels.format() == QImage::Format_RGB32 ? pixels.copy() : pixels.convertToFormat(QImage::Format_RGB32));
    return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int32_t x, int32_t y, int32_t index) const
{
    if (index < 0 || index >= Count())
        return;
    canvas.Draw(x, y, m_images[static_cast<std::size_t>(index)]);
}
