// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/PreviewPicture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <span>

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

// Every function here runs libjpeg on a file held in memory. A fatal library
// error throws EInvalidGraphic "JPEG error #<the library's message code>";
// warnings are ignored, so a truncated file still yields what could be
// decoded. A file of more scans than its size allows (JpegScanLimit) throws
// "JPEG file has more than N scans"; a picture beyond the bound throws
// PictureTooLarge before its pixels are allocated, and one whose pixels find
// no memory "Not enough memory for a WxH picture".

JpegHeader ReadJpegHeader(std::span<unsigned char const> data);

// Decodes at full size with block smoothing and the accurate integer inverse
// DCT; progressive files in one pass. The picture comes out upright: rows are
// turned and mirrored by the EXIF orientation as they leave the decoder.
// Grey-scale files are always quantized to at most 236 grey levels; CMYK and
// YCCK files are converted to RGB, their inks taken as inverted (255 meaning
// no ink) whether or not the file has Adobe's marker. Pixels are decoded
// straight into the returned image's rows.
QImage DecodeJpeg(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat);

// The top-left `width` x `height` pixels of the picture DecodeJpeg gives (no
// more than it has), the board's corner: the same pixel for pixel, decoding
// no more of the file than they need (JpegCornerBlocks) and no row below
// them. A progressive file still holds all its coefficients while it
// decodes; a quantized picture is dithered from its first row across its
// whole width, so it is decoded from its top at full width.
QImage DecodeJpegCorner(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height);

// The picture DecodeJpeg gives, decoded at the smallest of the library's
// scales 1/8, 1/4, 1/2 and 1/1 at which it is still at least `size` upright
// (at 1/1 when even that is smaller): the preview of a view that shows it
// reduced. Every scan is read to its end, so a file fails here as
// DecodeJpeg would fail on it.
PreviewPicture DecodeJpegPreview(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, QSize size);

// A board's corner of a progressive file whose scans gave every coefficient
// in full, kept once those scans are read so that a deal need not read them
// again: the blocks the corner of `Size` is decoded from, their coefficients
// unchanged, written as a small baseline file of their own with the same
// orientation, from which DecodeJpegCorner gives exactly the whole file's
// pixels for any corner within `Size`. Empty: nothing is kept.
struct JpegCornerCoefficients {
    QByteArray File;
    QSize Size;
};

// The decode of a file as it is loaded to be shown: DecodeJpegPreview's
// preview for `previewSize`, and for a progressive file decoded in colour,
// the coefficients of the upright top-left corner of `cornerSize` (within
// the picture), when its scans gave them all and the library writes them
// again (it refuses, for instance, a file that redefines a quantization
// table between scans). The scans are read once, and the library's memory
// of the whole file's coefficients is released before it returns.
struct JpegLoadDecode {
    PreviewPicture Preview;
    JpegCornerCoefficients Corner;
};
JpegLoadDecode DecodeJpegToShow(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, QSize previewSize, QSize cornerSize);

// Refuses data that cannot be a JPEG file from its first bytes alone, as the
// library would refuse it once given the whole file: when at least two bytes
// are given and they are not the start-of-image marker, throws EInvalidGraphic
// "JPEG error #<JERR_NO_SOI>". Lets a loader fail before reading a large file.
void CheckJpegStart(std::span<unsigned char const> firstBytes);
