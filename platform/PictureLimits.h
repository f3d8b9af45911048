#pragma once

#include <cstdint>

// The one bound on the pictures the program loads, the same for every format.
// A file's header can claim any size, so every reader checks it before it
// allocates pixels: 2^28 pixels is 1 GiB at 32 bits per pixel, about what a
// desktop can spare for one picture.
inline constexpr int64_t MaxPicturePixels = int64_t { 1 } << 28;

// A compressed picture within the bound is never larger than its pixels at 32
// bits, so a larger file is refused before it is read.
inline constexpr int64_t MaxPictureFileBytes = MaxPicturePixels * 4;

bool IsPictureSizeAllowed(int64_t width, int64_t height);

// Throws EInvalidGraphic "Picture is too large (WxH pixels)" unless a picture of
// width x height pixels is within MaxPicturePixels.
void CheckPictureSize(int64_t width, int64_t height);
