// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"

#include "platform/graphics/CompressedJpeg.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/OverFace.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/formats/BitmapHeader.h"
#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/PictureLimits.h"
#include "platform/graphics/formats/PlainBitmapReading.h"
#include "platform/graphics/formats/QtPictureReading.h"
#include "platform/graphics/formats/RunLengthBitmapReading.h"

#include <algorithm>
#include <cassert>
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
std::pair<QImage, TRect> RectAs32Bit(QImage const& image, TRect rect)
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
    : m_pixelFormat(PixelFormatOfDepth(image.depth()))
{
    SetPixels(std::move(image));
}

TBitmap::TBitmap(QImage image, TPixelFormat pixelFormat)
    : m_pixelFormat(pixelFormat)
{
    SetPixels(std::move(image));
}

TBitmap::TBitmap(std::shared_ptr<CompressedJpeg const> jpeg, PreviewPicture preview)
    : m_state(Compressed { std::move(jpeg), std::move(preview) })
    , m_pixelFormat(PixelFormatOfDepth(std::get<Compressed>(m_state).Preview.Pixels.depth()))
{
}

void TBitmap::SetPixels(QImage image)
{
    if (image.isNull())
        m_state = std::monostate();
    else
        m_state = std::move(image);
}

int32_t TBitmap::Width() const
{
    if (auto const* compressed = std::get_if<Compressed>(&m_state))
        return compressed->Jpeg->Header.Width;
    return Image().width();
}

int32_t TBitmap::Height() const
{
    if (auto const* compressed = std::get_if<Compressed>(&m_state))
        return compressed->Jpeg->Header.Height;
    return Image().height();
}

void TBitmap::Decompress() const
{
    if (auto const* compressed = std::get_if<Compressed>(&m_state))
        m_state = compressed->Jpeg->DecodeWhole();
}

QImage const& TBitmap::Image() const
{
    static QImage const none;
    Decompress();
    auto const* pixels = std::get_if<QImage>(&m_state);
    return pixels ? *pixels : none;
}

PreviewPicture TBitmap::PreviewImage(QSize size) const
{
    auto* const compressed = std::get_if<Compressed>(&m_state);
    if (!compressed)
        return PreviewPicture::Of(Image());
    // Shown larger than at load (on a denser screen), the picture is decoded
    // again at the scale that covers the new size, still not whole.
    QImage const& shown = compressed->Preview.Pixels;
    if (shown.width() < std::min(size.width(), Width()) || shown.height() < std::min(size.height(), Height()))
        compressed->Preview = compressed->Jpeg->DecodePreview(size);
    return compressed->Preview;
}

QImage TBitmap::Corner(int32_t width, int32_t height) const
{
    if (auto const* compressed = std::get_if<Compressed>(&m_state))
        return compressed->Jpeg->DecodeCorner(width, height);
    return Image();
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    // A compressed JPEG's pixels are never decoded for this: its preview has
    // the format and palette the whole picture would have.
    auto const* compressed = std::get_if<Compressed>(&m_state);
    QImage const& kept = compressed ? compressed->Preview.Pixels : Image();
    QImage resized(width, height, kept.isNull() ? StorageFormat(m_pixelFormat) : kept.format());
    resized.setColorTable(kept.colorTable());
    resized.fill(0);
    SetPixels(std::move(resized));
}

void TBitmap::Assign(TGraphic const& source)
{
    if (auto const* bitmap = dynamic_cast<TBitmap const*>(&source)) {
        m_state = bitmap->m_state;
        m_pixelFormat = bitmap->m_pixelFormat;
        return;
    }
    QImage image = source.ToImage();
    m_pixelFormat = PixelFormatOfDepth(image.depth());
    SetPixels(std::move(image));
}

void TBitmap::CopyRect(TRect dest, TBitmap const& source, TRect sourceRect)
{
    assert(dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height());
    Decompress();
    QImage const& from = source.Image();
    auto* const pixels = std::get_if<QImage>(&m_state);
    if (!pixels)
        return;
    if (pixels->format() != QImage::Format_RGB32) {
        pixels->convertTo(QImage::Format_RGB32);
        m_pixelFormat = TPixelFormat::pf32bit;
    }
    // Only the part of sourceRect inside the source is copied; dest moves with it.
    TRect const inside { std::max(sourceRect.Left, 0), std::max(sourceRect.Top, 0), std::min(sourceRect.Right, from.width()),
        std::min(sourceRect.Bottom, from.height()) };
    if (inside.IsEmpty())
        return;
    TRect const to = Bounds(dest.Left + inside.Left - sourceRect.Left, dest.Top + inside.Top - sourceRect.Top, inside.Width(), inside.Height());

    TCanvas canvas(*pixels);
    if (from.format() == QImage::Format_RGB32) {
        canvas.CopyRect(to, from, inside);
        return;
    }
    auto const [converted, where] = RectAs32Bit(from, inside);
    canvas.CopyRect(to, converted, where);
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
    SetPixels(std::move(image));
}
