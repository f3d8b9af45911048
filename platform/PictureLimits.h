#pragma once

#include <cstdint>

// The one bound on the pictures the program loads, the same for every format.
// A file's header can claim any size, so every reader checks it before it
// allocates pixels: 2^28 pixels is 1 GiB at 32 bits per pixel, about what a
// desktop can spare for one picture.
inline constexpr int64_t MaxPicturePixels = int64_t { 1 } << 28;

// No real picture file within the bound is larger than its pixels at 32 bits,
// so a larger file is refused before it is read.
inline constexpr int64_t MaxPictureFileBytes = MaxPicturePixels * 4;

// Whether a picture of width x height pixels is within MaxPicturePixels.
bool IsPictureSizeAllowed(int64_t width, int64_t height);

// Throws EInvalidGraphic "Picture is too large (WxH pixels)" unless it is.
void CheckPictureSize(int64_t width, int64_t height);
