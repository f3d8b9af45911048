// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/Exception.h"

#include <cstdint>

// The one bound on the pictures the program loads, the same for every format.
// A file's header can claim any size, so every reader checks it before it
// allocates pixels: 2^28 pixels is 1 GiB at 32 bits per pixel, about what a
// desktop can spare for one picture.
inline constexpr int64_t MaxPicturePixels = int64_t { 1 } << 28;

// No real picture file within the bound is larger than its pixels at 32 bits
// plus its headers, palette and metadata, so a larger file of any format is
// refused before it is read.
inline constexpr int64_t MaxPictureFileBytes = MaxPicturePixels * 4 + (int64_t { 1 } << 20);

// Whether a picture of width x height pixels is within MaxPicturePixels.
bool IsPictureSizeAllowed(int64_t width, int64_t height);

// Throws PictureTooLarge(width, height) unless it is.
void CheckPictureSize(int64_t width, int64_t height);

// The error that refuses a picture beyond the bound: EInvalidGraphic
// "Picture is too large (WxH pixels)".
EInvalidGraphic PictureTooLarge(int64_t width, int64_t height);

// A progressive JPEG file is decoded scan by scan, and every scan walks the
// whole picture again, so a small file of many scans could keep the decoder
// busy for minutes. Real files have about ten scans. They are limited to 500,
// as libjpeg-turbo's own fuzzers limit them, and to fewer as the picture
// grows, so that no file costs more than 32 scans of a picture at the bound.
inline constexpr int MaxJpegScans = 500;
inline constexpr int MaxJpegScansAtTheBound = 32;

// How many scans a JPEG file of width x height pixels may have.
int JpegScanLimit(int64_t width, int64_t height);
