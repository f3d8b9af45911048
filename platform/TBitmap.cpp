#include "TBitmap.h"

#include "Exception.h"
#include "OverFace.h"
#include "PictureFile.h"
#include "PictureLimits.h"
#include "QtPictureReading.h"
#include "TCanvas.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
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

// What a bitmap file's header declares; BitCount is 0 when the header is too
// short to tell. Qt reads the pixels; these fields are looked at first because
// the bound must be checked with the program's own message before Qt's reader
// refuses a large size as invalid, and because Qt widens 4-, 16- and 24-bit
// pixels as it reads them.
struct DeclaredShape {
    int64_t Width = 0;
    int64_t Height = 0;
    int BitCount = 0;
    int64_t PixelsAt = 0;    // where the rows start in the file
    bool PlainRows = false; // rows stored as they are, not run-length coded

    // Where the last row ends. Qt's reader leaves the rows a file cut short
    // does not hold black, which would pass for a picture; a file that ends
    // earlier is refused as the classic bitmap reader refuses it.
    int64_t RowsEnd() const { return PixelsAt + (Width * BitCount + 31) / 32 * 4 * Height; }
};

// The shape a bitmap file's header declares, read as Qt's reader reads it:
// 32-bit fields from the headers Qt knows, 16-bit ones from the oldest
// header. Qt reads a header of any other size as if it were the oldest one,
// so a few bytes of anything would become a large black picture; such a
// header gives nullopt and the file is refused. Data that is no bitmap at all
// gives an empty shape, and Qt's reader refuses it.
std::optional<DeclaredShape> ReadDeclaredShape(QByteArray const& head)
{
    constexpr int InfoHeaderAt = 14;
    auto const* bytes = reinterpret_cast<uchar const*>(head.constData());
    if (head.size() < InfoHeaderAt + 12 || !head.startsWith("BM"))
        return DeclaredShape {};
    quint32 const headerSize = qFromLittleEndian<quint32>(bytes + InfoHeaderAt);
    // Rows never start inside the headers, whatever the file says.
    int64_t const pixelsAt = std::max<int64_t>(qFromLittleEndian<quint32>(bytes + 10), InfoHeaderAt + int64_t { headerSize });
    // A negative width is no size at all; Qt's reader refuses it as invalid.
    // A negative height stores the rows top-down.
    if (headerSize == 12) // no compression
        return DeclaredShape { std::max<int64_t>(qFromLittleEndian<qint16>(bytes + 18), 0), std::abs(int64_t { qFromLittleEndian<qint16>(bytes + 20) }),
            qFromLittleEndian<quint16>(bytes + 24), pixelsAt, true };
    constexpr std::array<quint32, 4> WideHeaderSizes { 40, 64, 108, 124 };
    if (std::ranges::find(WideHeaderSizes, headerSize) == WideHeaderSizes.end())
        return std::nullopt;
    if (head.size() < InfoHeaderAt + 20)
        return DeclaredShape {};
    // Plain, or plain with colour masks; 1 and 2 are the run-length codings.
    constexpr std::array<quint32, 3> PlainCompressions { 0, 3, 6 };
    quint32 const compression = qFromLittleEndian<quint32>(bytes + 30);
    return DeclaredShape { std::max<int64_t>(qFromLittleEndian<qint32>(bytes + 18), 0), std::abs(int64_t { qFromLittleEndian<qint32>(bytes + 22) }),
        qFromLittleEndian<quint16>(bytes + 28), pixelsAt, std::ranges::find(PlainCompressions, compression) != PlainCompressions.end() };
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

void TBitmap::SetSize(int32_t width, int32_t height)
{
    QImage resized(width, height, m_image.isNull() ? StorageFormat(m_pixelFormat) : m_image.format());
    resized.setColorTable(m_image.colorTable());
    resized.fill(0);
    m_image = std::move(resized);
}

void TBitmap::Assign(TGraphic const& source)
{
    if (auto const* bitmap = dynamic_cast<TBitmap const*>(&source)) {
        m_image = bitmap->m_image;
        m_pixelFormat = bitmap->m_pixelFormat;
        return;
    }
    m_image = source.ToImage();
    m_pixelFormat = PixelFormatOfDepth(m_image.depth());
}

void TBitmap::CopyRect(TRect dest, TBitmap const& source, TRect sourceRect)
{
    assert(dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height());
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
    std::unique_ptr<QFile> const file = OpenPictureFile(fileName);
    std::optional<DeclaredShape> const header = ReadDeclaredShape(file->peek(34));
    if (!header)
        throw EInvalidGraphic(InvalidBitmapText);
    DeclaredShape const& declared = *header;
    CheckPictureSize(declared.Width, declared.Height);
    if (declared.PlainRows && file->size() < declared.RowsEnd())
        throw EInvalidGraphic(InvalidBitmapText);
    QImage image = ReadWithQt(*file, "bmp", InvalidBitmapText);
    m_pixelFormat = PixelFormatOfDepth(declared.BitCount != 0 ? declared.BitCount : image.depth());
    m_image = std::move(image);
}
