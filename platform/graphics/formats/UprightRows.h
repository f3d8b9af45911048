// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Puts the rows of a picture, as a decoder hands them out top to bottom in the
// order they are stored, into the picture as it is to be seen, turned and
// mirrored by an EXIF orientation (1 to 8). No second picture is made: rows
// that stay rows are written in place, and the orientations that turn the
// picture by a quarter (5 to 8) take a band of rows at a time and write each
// of its columns as a short run of one upright row.
class UprightRows {
public:
    // Whether the upright picture is `storedHeight` wide and `storedWidth` high.
    static bool SwapsSides(int orientation);

    // The upright size of a picture stored `storedWidth` x `storedHeight`.
    struct Size {
        uint32_t Width = 0;
        uint32_t Height = 0;
    };
    static Size UprightSize(int orientation, uint32_t storedWidth, uint32_t storedHeight);

    // Whether the upright picture's first column (row) is the last one of the
    // stored picture once turned: the mirroring that follows the turn.
    static bool ReversesColumns(int orientation);
    static bool ReversesRows(int orientation);

    // A rectangle of the stored picture.
    struct StoredRect {
        uint32_t Left = 0;
        uint32_t Top = 0;
        uint32_t Width = 0;
        uint32_t Height = 0;
    };

    // The stored pixels that become the top-left `width` x `height` of the
    // upright picture (neither larger than the upright picture's side). Those
    // stored pixels, placed as a picture of their own with the same
    // orientation, are exactly that corner of the upright picture.
    static StoredRect TopLeftSource(int orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t width, uint32_t height);

    // `pixels` is the upright picture, `bytesPerLine` apart, `bytesPerPixel`
    // 1 or 3 bytes a pixel; its size is the stored size, sides swapped where
    // SwapsSides says so.
    UprightRows(int orientation, unsigned char* pixels, std::ptrdiff_t bytesPerLine, int bytesPerPixel, uint32_t storedWidth, uint32_t storedHeight);

    bool SwapsSides() const { return m_transpose; }

    // Only when !SwapsSides(): the upright row that stored row `storedRow`
    // becomes, for a decoder to write straight into; MirrorRow then puts its
    // pixels in upright order.
    unsigned char* Row(uint32_t storedRow) const;
    void MirrorRow(unsigned char* row) const;

    // Places `count` stored rows, the first of them stored row `firstStoredRow`.
    void Place(unsigned char const* const* rows, uint32_t firstStoredRow, uint32_t count) const;

private:
    template <int BytesPerPixel>
    void PlaceColumns(unsigned char const* const* rows, uint32_t firstStoredRow, uint32_t count) const;

    template <int BytesPerPixel>
    void Reverse(unsigned char* row) const;

    bool m_transpose = false; // stored rows become upright columns
    bool m_mirrorX = false;   // then the upright picture is mirrored left to right
    bool m_mirrorY = false;   // and top to bottom
    unsigned char* m_pixels;
    std::ptrdiff_t m_bytesPerLine;
    int m_bytesPerPixel;
    uint32_t m_storedWidth;
    uint32_t m_storedHeight;
};
