// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// What a Windows bitmap file's headers declare, read before any pixel is.
struct BitmapHeader {
    // Bytes to look at: the file header, the largest info header and the
    // masks that may follow a 40-byte one.
    static constexpr int MostBytes = 14 + 124 + 16;

    static constexpr uint32_t OldHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte palette entries
    static constexpr uint32_t InfoHeaderSize = 40;
    // The compressions: plain rows, run-length coded rows, and plain rows
    // whose pixels are split into channels by masks.
    static constexpr uint32_t Plain = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6;

    int64_t Width = 0;
    int64_t Height = 0;   // rows, whichever way they are stored
    bool TopDown = false; // a negative height in the file
    int BitCount = 0;
    uint32_t HeaderSize = 0;
    uint32_t Compression = Plain;
    // Colour-table entries of 4 bytes after the headers of a Windows file of 1
    // to 8 bits: as many as the header says are used, else all its depth
    // allows. None for other files (an OS/2 1.x palette fills the gap before
    // the rows).
    int64_t PaletteEntries = 0;
    // Where the rows start in the file, never inside the headers or the colour
    // table, as Qt's reader starts them after the table whatever the file says.
    int64_t PixelsAt = 0;
    // Red, green, blue and alpha, as the header and the masks after it give
    // them; all zero where the file gives none.
    std::array<uint32_t, 4> Masks {};

    // Rows stored as they are, not run-length coded.
    bool PlainRows() const { return Compression == Plain || Compression == BitFields || Compression == AlphaBitFields; }
    // Where the colour table of a Windows header starts.
    int64_t PaletteAt() const { return 14 + int64_t { HeaderSize }; }
    int64_t RowBytes() const { return (Width * BitCount + 31) / 32 * 4; }
    // Where the last row ends.
    int64_t RowsEnd() const { return PixelsAt + RowBytes() * Height; }
};

// The header at the start of `head` (up to BitmapHeader::MostBytes of the
// file). Data that is no bitmap, a header cut short, a header of a size the
// format does not define or a size that is no size (not positive) gives
// nullopt: the file is refused before its pixels are read.
std::optional<BitmapHeader> ReadBitmapHeader(QByteArray const& head);
