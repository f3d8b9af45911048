// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TJPEGImage.h"

#include "platform/graphics/CompressedJpeg.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

TJPEGPixelFormat TJPEGImage::DefaultPixelFormat()
{
    // Worked out on the first call and kept, so a later change of screen has no effect. With no
    // screen it is 24-bit.
    static TJPEGPixelFormat const format = [] {
        // The screen's depth is already bits per pixel times colour planes.
        QScreen const* screen = QGuiApplication::primaryScreen();
        return screen == nullptr || screen->depth() > 8 ? TJPEGPixelFormat::jf24Bit : TJPEGPixelFormat::jf8Bit;
    }();
    return format;
}

void TJPEGImage::LoadFromFile(std::string const& fileName)
{
    std::unique_ptr<QFile> const file = OpenPictureFile(fileName);
    // A file that is no JPEG is refused from its first bytes, before a large
    // one is read whole.
    CheckJpegStart(ByteSpan(file->peek(2)));
    // Peeking left the two checked bytes in place, so this reads the file from its start.
    QByteArray data = ReadPictureFile(*file, fileName);
    JpegHeader const header = ReadJpegHeader(ByteSpan(data));
    CheckPictureSize(header.Width, header.Height);
    // The members change only after the header and size have passed, so a refused file leaves the
    // previous picture. The old decoded pixels must go too, or Decode would keep them for the new
    // data.
    m_data = std::move(data);
    m_header = header;
    m_decoded = QImage();
}

void TJPEGImage::Decode() const
{
    // Decodes once and keeps the result; with no data loaded the image stays null.
    if (m_decoded.isNull() && !m_data.isEmpty())
        m_decoded = DecodeJpeg(ByteSpan(m_data), PixelFormat);
}

QImage TJPEGImage::ToImage() const
{
    Decode();
    return m_decoded;
}

void TJPEGImage::AssignTo(TBitmap& bitmap, PictureShowing const& showing) const
{
    // Without a preview size, or in 8-bit colour, the bitmap gets the whole picture as pixels.
    if (PixelFormat == TJPEGPixelFormat::jf8Bit || showing.Preview.isEmpty()) {
        bitmap = TBitmap(DecodeJpeg(ByteSpan(m_data), PixelFormat));
        return;
    }
    // The corner is passed on only when there is one; otherwise the request is for a preview
    // alone.
    JpegDecodeRequest const request = showing.Corner.isEmpty() ? JpegDecodeRequest(JpegPreview { showing.Preview })
                                                                : JpegShowing { showing.Preview, showing.Corner };
    JpegDecodeAnswer decoded = DecodeJpegAsAsked(ByteSpan(m_data), PixelFormat, request);
    // At scale 1 the preview is already the whole picture, so holding the file as well would gain
    // nothing.
    if (decoded.Scale == 1) {
        bitmap = TBitmap(std::move(decoded.Pixels));
        return;
    }
    // QByteArray shares its data, so the bitmap refers to the same file bytes without copying
    // them.
    auto jpeg = std::make_shared<CompressedJpeg const>(CompressedJpeg { m_data, m_header, PixelFormat, std::move(decoded.Kept) });
    bitmap = TBitmap(std::move(jpeg), std::move(decoded).Preview());
}
