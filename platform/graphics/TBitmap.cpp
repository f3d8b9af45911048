// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/OverFace.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/formats/BitmapHeader.h"
#include "platform/graphics/formats/JpegDecoding.h"
#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/PictureLimits.h"
#include "platform/graphics/formats/PlainBitmapReading.h"
#include "platform/graphics/formats/QtPictureReading.h"
#include "platform/graphics/formats/RunLengthBitmapReading.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

namespace {

constexpr char const* InvalidBitmapText = "Bitmap image is not valid";

TPixelFormat PixelFormatOfDepth(int depth)
{
    switch (depth) {
    case 1:
        return TPixelFormat::pf1bit;
    case 16:
        return TPixelFormat::pf16bit;
    case 24:
        return TPixelFormat::pf24bit;
    case 32:
        return TPixelFormat::pf32bit;
    default:
        return depth < 8 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
    }
}

QImage::Format StorageFormat(TPixelFormat pixelFormat)
{
    switch (pixelFormat) {
    case TPixelFormat::pf1bit:
        return QImage::Format_Mono;
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        return QImage::Format_Indexed8;
    case TPixelFormat::pf16bit:
        return QImage::Format_RGB16;
    case TPixelFormat::pf24bit:
        return QImage::Format_RGB888;
    case TPixelFormat::pf32bit:
        break;
    }
    return QImage::Format_RGB32;
}

// The pixels of `rect` (inside `image`) as opaque 32-bit pixels, transparency
// laid over the face colour: a view of the image's own memory is converted, so
// only the rectangle is. Below 8 bits per pixel the view starts at the byte
// holding the first pixel, a few pixels to its left; the returned rectangle
// says where the wanted pixels are.
std::pair<QImage, TRect> RegionAs32Bit(QImage const& image, TRect rect)
{
    int64_t const firstBit = int64_t { rect.Left } * image.depth();
    int32_t const lead = static_cast<int32_t>(firstBit % 8 / image.depth());
    uchar const* first = image.constScanLine(rect.Top) + firstBit / 8;
    QImage view(first, rect.Width() + lead, rect.Height(), image.bytesPerLine(), image.format());
    view.setColorTable(image.colorTable());
    return { OpaqueOverFace(view, clBtnFace()), Bounds(lead, 0, rect.Width(), rect.Height()) };
}

// The kinds Qt's reader gets wrong are read here; Qt reads the rest.
QImage ReadPixels(QIODevice& file, BitmapHeader const& header)
{
    if (IsReadAsPlainBitmap(header))
        return ReadPlainBitmap(file, header);
    if (IsRunLengthBitmap(header))
        return ReadRunLengthBitmap(file, header);
    return ReadWithQt(file, "bmp", InvalidBitmapText);
}

}

TBitmap::TBitmap(QImage image)
    : m_image(std::move(image))
    , m_pixelFormat(PixelFormatOfDepth(m_image.depth()))
{
}

TBitmap::TBitmap(QImage image, TPixelFormat pixelFormat)
    : m_image(std::move(image))
    , m_pixelFormat(pixelFormat)
{
}

TBitmap::TBitmap(CompressedJpeg jpeg, QImage reduced)
    : m_pixelFormat(PixelFormatOfDepth(reduced.depth()))
{
    // Reduced to nothing less than itself, the picture is already whole.
    if (reduced.width() == jpeg.Header.Width && reduced.height() == jpeg.Header.Height)
        m_image = std::move(reduced);
    else
        m_jpeg = std::move(jpeg), m_reduced = std::move(reduced);
}

int32_t TBitmap::Width() const
{
    return m_jpeg ? m_jpeg->Header.Width : m_image.width();
}

int32_t TBitmap::Height() const
{
    return m_jpeg ? m_jpeg->Header.Height : m_image.height();
}

void TBitmap::DecodeWhole() const
{
    if (!m_jpeg)
        return;
    m_image = DecodeJpeg(m_jpeg->Bytes(), m_jpeg->PixelFormat);
    m_jpeg.reset();
    m_reduced = QImage();
}

QImage const& TBitmap::Image() const
{
    DecodeWhole();
    return m_image;
}

QImage TBitmap::PreviewImage(QSize size) const
{
    if (!m_jpeg)
        return m_image;
    // Shown larger than at load (on a denser screen), the picture is decoded
    // again at the scale that covers the new size, still not whole.
    if (m_reduced.width() < std::min(size.width(), Width()) || m_reduced.height() < std::min(size.height(), Height()))
        m_reduced = m_jpeg->Covering(size.width(), size.height());
    return m_reduced;
}

QImage TBitmap::TopLeft(int32_t width, int32_t height) const
{
    if (m_jpeg)
        return m_jpeg->Region(width, height);
    return m_image;
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    // A compressed JPEG's pixels are not kept, so they are never decoded; its
    // reduced picture has the format and palette the whole one would have.
    QImage const& kept = m_jpeg ? m_reduced : m_image;
    QImage resized(width, height, kept.isNull() ? StorageFormat(m_pixelFormat) : kept.format());
    resized.setColorTable(kept.colorTable());
    resized.fill(0);
    m_image = std::move(resized);
    m_jpeg.reset();
    m_reduced = QImage();
}

void TBitmap::Assign(TGraphic const& source)
{
    if (auto const* bitmap = dynamic_cast<TBitmap const*>(&source)) {
        m_image = bitmap->m_image;
        m_jpeg = bitmap->m_jpeg;
        m_reduced = bitmap->m_reduced;
        m_pixelFormat = bitmap->m_pixelFormat;
        return;
    }
    m_image = source.ToImage();
    m_jpeg.reset();
    m_reduced = QImage();
    m_pixelFormat = PixelFormatOfDepth(m_image.depth());
}

void TBitmap::CopyRect(TRect dest, TBitmap const& source, TRect sourceRect)
{
    assert(dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height());
    DecodeWhole();
    source.DecodeWhole();
    if (m_image.isNull())
        return;
    if (m_image.format() != QImage::Format_RGB32) {
        m_image.convertTo(QImage::Format_RGB32);
        m_pixelFormat = TPixelFormat::pf32bit;
    }
    // Only the part of sourceRect inside the source is copied; dest moves with it.
    TRect const from { std::max(sourceRect.Left, 0), std::max(sourceRect.Top, 0),
        std::min(sourceRect.Right, source.Width()), std::min(sourceRect.Bottom, source.Height()) };
    if (from.IsEmpty())
        return;
    TRect const to = Bounds(dest.Left + from.Left - sourceRect.Left, dest.Top + from.Top - sourceRect.Top, from.Width(), from.Height());

    TCanvas canvas(m_image);
    if (source.m_image.format() == QImage::Format_RGB32) {
        canvas.CopyRect(to, source.m_image, from);
        return;
    }
    auto const [pixels, where] = RegionAs32Bit(source.m_image, from);
    canvas.CopyRect(to, pixels, where);
}

void TBitmap::LoadFromFile(std::string const& fileName)
{
    LoadFromStream(*OpenPictureFile(fileName));
}

void TBitmap::LoadFromStream(QIODevice& file)
{
    // The headers are all that is read before the file is known to be a
    // bitmap of an allowed size whose rows are all there.
    std::optional<BitmapHeader> const header = ReadBitmapHeader(file.peek(BitmapHeader::MostBytes));
    if (!header)
        throw EInvalidGraphic(InvalidBitmapText);
    CheckPictureSize(header->Width, header->Height);
    // Qt's reader leaves the rows a file cut short does not hold unwritten,
    // which would pass for a picture; a file that ends earlier is refused as
    // the classic bitmap reader refuses it. Run-length files are checked as
    // they are read.
    if (header->PlainRows() && file.size() < header->RowsEnd())
        throw EInvalidGraphic(InvalidBitmapText);
    QImage image = ReadPixels(file, *header);
    if (image.isNull())
        throw EInvalidGraphic(InvalidBitmapText);
    m_pixelFormat = PixelFormatOfDepth(header->BitCount);
    m_image = std::move(image);
    m_jpeg.reset();
    m_reduced = QImage();
}
