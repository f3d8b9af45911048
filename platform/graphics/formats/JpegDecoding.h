// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <span>

class JpegCoefficients;

// What a JPEG file's header tells before any pixel is decoded. The size is
// the upright one: a file whose EXIF orientation turns it a quarter round has
// its stored width and height swapped here.
struct JpegHeader {
    int32_t Width = 0;
    int32_t Height = 0;
    int Orientation = 1;      // EXIF orientation, 1 (as stored) to 8
    bool Grayscale = false;   // one component
    bool Progressive = false; // several scans
};

// How decoded pixels are stored.
enum class TJPEGPixelFormat {
    jf24Bit, // colour files as 24-bit RGB (QImage::Format_RGB888)
    jf8Bit,  // every file quantized to at most 236 colours (QImage::Format_Indexed8)
};

// Both functions run libjpeg on data held in memory. A fatal library error
// throws EInvalidGraphic "JPEG error #<the library's message code>"; warnings
// are ignored, so a truncated file still yields what could be decoded.

JpegHeader ReadJpegHeader(std::span<unsigned char const> data);

// Decodes at full size with block smoothing and the accurate integer inverse
// DCT; progressive files in one pass. The picture comes out upright: rows are
// turned and mirrored by the EXIF orientation as they leave the decoder.
// Grey-scale files are always quantized to at most 236 grey levels; CMYK and
// YCCK files are converted to RGB, their inks taken as inverted (255 meaning
// no ink) whether or not the file has Adobe's marker. Pixels are decoded
// straight into the returned image's rows; its size is checked against the
// program's bound before it is allocated.
QImage DecodeJpeg(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat);

// The top-left `width` x `height` pixels of the picture DecodeJpeg gives (no
// more than it has), the same pixel for pixel, decoding no more of the file
// than they need: only the stored rows and columns they come from, with a
// margin of a few blocks, and no row below them. A progressive file still
// holds all its coefficients while it decodes; a quantized picture is
// dithered from its first row across its whole width, so it is decoded from
// its top at full width.
QImage DecodeJpegRegion(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height);

// The picture DecodeJpeg gives, decoded at the smallest of the library's
// scales 1/8, 1/4, 1/2 and 1/1 at which it is still at least `width` x
// `height` upright (at 1/1 when even that is smaller), for a view that shows
// it reduced. Every scan is read to its end, so a file fails here as
// DecodeJpeg would fail on it.
QImage DecodeJpegCovering(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height);

// DecodeJpegCovering's picture and, for a progressive file decoded in colour
// whose scans gave every coefficient in full, those coefficients, kept so
// that a region or another scale of it is decoded without reading its scans
// again (JpegCoefficients). They take two bytes a coefficient, as many as
// the picture has pixels and colour samples; other files keep nothing.
struct CoveringDecode {
    QImage Picture;
    std::shared_ptr<JpegCoefficients const> Coefficients;
};
CoveringDecode DecodeJpegCoveringKeepingCoefficients(QByteArray const& data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height);

// Refuses data that cannot be a JPEG file from its first bytes alone, as the
// library would refuse it once given the whole file: when at least two bytes
// are given and they are not the start-of-image marker, throws EInvalidGraphic
// "JPEG error #<JERR_NO_SOI>". Lets a loader fail before reading a large file.
void CheckJpegStart(std::span<unsigned char const> firstBytes);
