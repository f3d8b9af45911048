// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TJPEGImage.h"

#include "platform/graphics/formats/PictureFile.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

std::span<unsigned char const> Bytes(QByteArray const& data)
{
    return { reinterpret_cast<unsigned char const*>(data.constData()), static_cast<std::size_t>(data.size()) };
}

}

TJPEGPixelFormat TJPEGImage::DefaultPixelFormat()
{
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
    CheckJpegStart(Bytes(file->peek(2)));
    QByteArray data = ReadPictureFile(*file, fileName);
    JpegHeader const header = ReadJpegHeader(Bytes(data));
    CheckPictureSize(header.Width, header.Height);
    m_data = std::move(data);
    m_header = header;
    m_decoded = QImage();
}

void TJPEGImage::Decode() const
{
    if (m_decoded.isNull() && !m_data.isEmpty())
        m_decoded = DecodeJpeg(Bytes(m_data), PixelFormat);
}

QImage TJPEGImage::ToImage() const
{
    Decode();
    return m_decoded;
}

void TJPEGImage::AssignTo(TBitmap& bitmap) const
{
    if (PixelFormat == TJPEGPixelFormat::jf8Bit) {
        bitmap = TBitmap(DecodeJpeg(Bytes(m_data), PixelFormat));
        return;
    }
    CoveringDecode decoded = DecodeJpegCoveringKeepingCoefficients(m_data, PixelFormat, PreviewSize.width(), PreviewSize.height());
    bitmap = TBitmap(CompressedJpeg { m_data, m_header, PixelFormat, std::move(decoded.Coefficients) }, std::move(decoded.Picture));
}
