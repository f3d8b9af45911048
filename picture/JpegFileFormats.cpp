// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegFileFormats.h"

#include "PictureFormats.h"
#include "TJPEGImage.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::unique_ptr<TGraphic> MakeJpegImage()
{
    return std::make_unique<TJPEGImage>();
}

}

void RegisterJpegFileFormats()
{
    RegisterFileFormat("jpg", MakeJpegImage);
    RegisterFileFormat("jpeg", MakeJpegImage);
    // The screen's depth is already bits per pixel times colour planes.
    if (QScreen const* screen = QGuiApplication::primaryScreen(); screen != nullptr)
        TJPEGImage::DefaultPixelFormat = screen->depth() > 8 ? TJPEGPixelFormat::jf24Bit : TJPEGPixelFormat::jf8Bit;
}
