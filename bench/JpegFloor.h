// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// The least any JPEG load can cost: libjpeg-turbo alone decoding a file's
// bytes, already in memory, with the game's decoding settings into one
// whole-image buffer, and nothing else. Returns false when the library refuses
// the data.
bool DecodeJpegBare(std::span<unsigned char const> data);

// The least any decode of every pixel can cost: the same, but each row is
// decoded into one row buffer used over and over and none is kept, as
// libjpeg-turbo's own djpeg does writing to /dev/null.
bool StreamJpegBare(std::span<unsigned char const> data);
