// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// How a camera says its picture was held: the EXIF orientation, 1 to 8. The
// stored rows are mirrored and turned by it; 1 means stored as seen.
//
// `app1` is the body of one APP1 marker (after its length field). Returns the
// orientation tag (0x0112) of the first image directory when the body is an
// EXIF block ("Exif\0\0" and a TIFF header, either byte order) and the tag is
// 1 to 8; otherwise 1. The tag may be held in any of TIFF's integer types,
// unsigned or signed, as cameras and tools write it: BYTE, SHORT, LONG, SBYTE,
// SSHORT or SLONG (a negative value is no orientation, so it gives 1).
// When it holds several values the first counts. Every offset is checked
// against the body, and only the first directory is read, so a truncated or
// hostile block (offsets past its end, directories that point at each other)
// gives 1.
int ExifOrientation(std::span<unsigned char const> app1);

// Whether an APP1 body is an EXIF block at all (it starts "Exif\0\0"), so
// that the first such block is the one read, whatever else shares its marker.
bool IsExifBlock(std::span<unsigned char const> app1);

// The JPEG marker an EXIF block is stored in: APP1.
inline constexpr int ExifJpegMarker = 0xE1;
