// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/PreviewPicture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <span>
#include <variant>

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

// JPEG files decoded with libjpeg, from the file held in memory. The words
// used here and by every caller:
// - the corner: the top-left part of the upright picture a deal cuts its
//   tiles from, decoded alone (JpegCornerBlocks says from which blocks);
// - the kept coefficients: for a progressive file, the coefficients of the
//   largest corner a board can take, written at load as a small file of their
//   own, from which a deal decodes its corner without reading the file's
//   scans again (JpegCoefficientWriting);
// - showing: the one decode at load, which gives the preview a view shows and
//   keeps the coefficients (TJPEGImage::AssignTo, PictureShowing).
//
// Pixels come out upright: rows are turned and mirrored by the EXIF
// orientation as they leave the decoder, straight into the picture's rows.
// They are decoded with block smoothing and the accurate integer inverse DCT,
// progressive files in one pass. Grey-scale files are always quantized to at
// most 236 grey levels; CMYK and YCCK files are converted to RGB, their inks
// taken as inverted (255 meaning no ink) whether or not the file has Adobe's
// marker.
//
// A fatal library error throws EInvalidGraphic "JPEG error #<the library's
// message code>"; warnings are ignored, so a truncated file still yields what
// could be decoded. A file of more scans than its size allows (JpegScanLimit)
// throws "JPEG file has more than N scans"; a picture beyond the bound throws
// PictureTooLarge before its pixels are allocated, and one whose pixels find
// no memory "Not enough memory for a WxH picture", WxH being the whole
// picture's upright size whatever part or scale of it is decoded.

// What one decode is asked for, sizes in upright pixels. Every alternative is
// plain data with nothing to destroy: the decode's error guard jumps across
// frames that hold parts of the request (JpegGuard).
struct JpegHeaderOnly {};
// Every pixel, at full scale.
struct JpegWholePicture {};
// The corner of `Size` (no more than the picture has): the pixels a decode of
// the whole picture has there, decoding no more of the file than they need
// and no row below them. A progressive file still holds all its coefficients
// while it decodes; a quantized picture is dithered from its first row across
// its whole width, so it is decoded from its top at full width.
struct JpegCorner {
    QSize Size;
};
// The whole picture at the smallest of the library's scales 1/8, 1/4, 1/2
// and 1/1 at which it is still at least `AtLeast` (at 1/1 when even that is
// smaller, or `AtLeast` is empty): the preview of a view that shows it
// reduced. Every scan is read to its end, so a file fails here as a decode of
// the whole picture would fail on it.
struct JpegPreview {
    QSize AtLeast;
};
// The decode at load: the preview JpegPreview gives for `Preview`, and for a
// progressive file decoded in colour, the kept coefficients of the corner of
// `KeptCorner` (within the picture), when its scans gave every coefficient in
// full and the library writes them again (it refuses, for instance, a file
// that redefines a quantization table between scans). The scans are read
// once, and the library's memory of the whole file's coefficients is released
// before it returns.
struct JpegShowing {
    QSize Preview;
    QSize KeptCorner;
};
using JpegDecodeRequest = std::variant<JpegHeaderOnly, JpegWholePicture, JpegCorner, JpegPreview, JpegShowing>;

// The kept coefficients: the blocks the corner of `Corner` is decoded from,
// their coefficients unchanged, written as a small baseline file of their own
// with the same orientation, from which a JpegCorner decode gives exactly the
// whole file's pixels for any corner within `Corner`. Empty: nothing is kept.
struct JpegKeptCoefficients {
    QByteArray File;
    QSize Corner;
};

// What a decode gives.
struct JpegDecodeAnswer {
    JpegHeader Header;
    // Null for JpegHeaderOnly.
    QImage Pixels;
    // The scale's denominator: each pixel stands for a square of Scale x Scale
    // pixels of the picture. Above 1 only for a preview.
    int Scale = 1;
    // Only a JpegShowing keeps any.
    JpegKeptCoefficients Kept;

    // The pixels of a JpegPreview or JpegShowing as the preview they are.
    PreviewPicture Preview() &&;
};

JpegDecodeAnswer DecodeJpegAsAsked(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, JpegDecodeRequest const& request);

// The requests made most, each answered with the part of the answer it is
// for: JpegHeaderOnly, JpegWholePicture, JpegCorner of `width` x `height`,
// and JpegPreview at least `size`.
JpegHeader ReadJpegHeader(std::span<unsigned char const> data);
QImage DecodeJpeg(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat);
QImage DecodeJpegCorner(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height);
PreviewPicture DecodeJpegPreview(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, QSize size);

// Refuses data that cannot be a JPEG file from its first bytes alone, as the
// library would refuse it once given the whole file: when at least two bytes
// are given and they are not the start-of-image marker, throws EInvalidGraphic
// "JPEG error #<JERR_NO_SOI>". Lets a loader fail before reading a large file.
void CheckJpegStart(std::span<unsigned char const> firstBytes);
