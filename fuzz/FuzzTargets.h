// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The bodies of the fuzz targets. Each takes one picture file's bytes, runs it
// through the game's own code and aborts, naming the broken promise, when the
// outcome is neither a good picture nor an Exception with a text to show; a
// sanitizer stops the run on any memory fault first. The fuzzers and the
// regression test of the ordinary suite call the same bodies.

// Header parse, then a full decode into a bitmap in both pixel formats.
void FuzzJpegDecoding(std::span<uint8_t const> data);

// The EXIF orientation reader alone, on the body of one APP1 marker.
void FuzzExifOrientation(std::span<uint8_t const> data);

// The start window's load: the JPEG path and the generic loader under every
// registered extension, each time over a picture already loaded, which a
// failed load must leave as it was.
void FuzzPictureLoading(std::span<uint8_t const> data);

// A loaded picture cut into tiles of each tile size; every tile must hold
// exactly the pixels of its cell, and the preview of the picture at its own
// size those same pixels.
void FuzzTileCutting(std::span<uint8_t const> data);
