// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

// The least any JPEG load can cost: libjpeg-turbo alone decoding a file's
// bytes, already in memory, with the game's decoding settings into one
// whole-image buffer, and nothing else. Returns false when the library refuses
// the data.
bool DecodeJpegBare(std::span<unsigned char const> data);

// The least a decode of every pixel of a file can cost, as libjpeg-turbo's
// own djpeg does it writing to /dev/null: the file read through the library's
// standard input buffer as it is decoded, each row decoded into one row
// buffer used over and over and none kept. Returns false when the file cannot
// be opened or the library refuses it.
bool StreamJpegFile(std::string const& fileName);
