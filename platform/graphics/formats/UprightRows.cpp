// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/UprightRows.h"

#include <array>
#include <cstring>

namespace {

struct Placement {
    bool Transpose;
    bool MirrorX;
    bool MirrorY;
};

// Indexed by orientation: the stored picture transposed (row y becoming
// column y), then mirrored, gives the upright one.
constexpr std::array<Placement, 9> Placements { {
    { false, false, false }, // not an orientation: as stored
    { false, false, false }, // 1 as stored
    { false, true, false },  // 2 mirrored left to right
    { false, true, true },   // 3 turned half round
    { false, false, true },  // 4 mirrored top to bottom
    { true, false, false },  // 5 transposed
    { true, true, false },   // 6 turned a quarter clockwise
    { true, true, true },    // 7 transposed the other way
    { true, false, true },   // 8 turned a quarter anticlockwise
} };

Placement PlacementOf(int orientation)
{
    return orientation >= 1 && orientation <= 8 ? Placements[static_cast<std::size_t>(orientation)] : Placements[0];
}

}

bool UprightRows::SwapsSides(int orientation)
{
    return PlacementOf(orientation).Transpose;
}

UprightRows::Size UprightRows::UprightSize(int orientation, uint32_t storedWidth, uint32_t storedHeight)
{
    if (SwapsSides(orientation))
        return { storedHeight, storedWidth };
    return { storedWidth, storedHeight };
}

bool UprightRows::ReversesColumns(int orientation)
{
    return PlacementOf(orientation).MirrorX;
}

bool UprightRows::ReversesRows(int orientation)
{
    return PlacementOf(orientation).MirrorY;
}

UprightRows::StoredRect UprightRows::TopLeftSource(int orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t width, uint32_t height)
{
    Placement const placement = PlacementOf(orientation);
    Size const upright = UprightSize(orientation, storedWidth, storedHeight);
    // The corner of the transposed picture that the mirroring moves to the top left.
    uint32_t const across = placement.MirrorX ? upright.Width - width : 0;
    uint32_t const down = placement.MirrorY ? upright.Height - height : 0;
    if (placement.Transpose)
        return { down, across, height, width };
    return { across, down, width, height };
}

UprightRows::UprightRows(int orientation, unsigned char* pixels, std::ptrdiff_t bytesPerLine, int bytesPerPixel, uint32_t storedWidth, uint32_t storedHeight)
    : m_pixels(pixels)
    , m_bytesPerLine(bytesPerLine)
    , m_bytesPerPixel(bytesPerPixel)
    , m_storedWidth(storedWidth)
    , m_storedHeight(storedHeight)
{
    Placement const placement = PlacementOf(orientation);
    m_transpose = placement.Transpose;
    m_mirrorX = placement.MirrorX;
    m_mirrorY = placement.MirrorY;
}

unsigned char* UprightRows::Row(uint32_t storedRow) const
{
    uint32_t const row = m_mirrorY ? m_storedHeight - 1 - storedRow : storedRow;
    return m_pixels + static_cast<std::ptrdiff_t>(row) * m_bytesPerLine;
}

template <int BytesPerPixel>
void UprightRows::Reverse(unsigned char* row) const
{
    unsigned char* left = row;
    unsigned char* right = row + static_cast<std::ptrdiff_t>(m_storedWidth - 1) * BytesPerPixel;
    // Whole pixels at a time: a loop over their bytes costs more than the decode.
    unsigned char pixel[BytesPerPixel];
    for (; left < right; left += BytesPerPixel, right -= BytesPerPixel) {
        std::memcpy(pixel, left, BytesPerPixel);
        std::memcpy(left, right, BytesPerPixel);
        std::memcpy(right, pixel, BytesPerPixel);
    }
}

void UprightRows::MirrorRow(unsigned char* row) const
{
    if (!m_mirrorX || m_storedWidth == 0)
        return;
    if (m_bytesPerPixel == 1)
        Reverse<1>(row);
    else
        Reverse<3>(row);
}

// Stored column x of the band becomes a run of `count` pixels of upright row
// x (or its mirror), so every write is a short contiguous run, while the reads
// walk `count` rows that stay in the cache from one column to the next. Each
// run lands in another row, where the processor's prefetcher cannot guess it:
// the runs a few columns ahead are fetched for writing while this one is
// written, or every run waits for its cache lines in turn.
template <int BytesPerPixel>
void UprightRows::PlaceColumns(unsigned char const* const* rows, uint32_t firstStoredRow, uint32_t count) const
{
    constexpr uint32_t PrefetchAhead = 4;
    constexpr std::ptrdiff_t CacheLine = 64;
    uint32_t const firstColumn = m_mirrorX ? m_storedHeight - count - firstStoredRow : firstStoredRow;
    std::ptrdiff_t const runBytes = static_cast<std::ptrdiff_t>(count) * BytesPerPixel;
    auto const runStart = [&](uint32_t x) {
        uint32_t const uprightRow = m_mirrorY ? m_storedWidth - 1 - x : x;
        return m_pixels + static_cast<std::ptrdiff_t>(uprightRow) * m_bytesPerLine + static_cast<std::ptrdiff_t>(firstColumn) * BytesPerPixel;
    };
    for (uint32_t x = 0; x < m_storedWidth; ++x) {
        if (x + PrefetchAhead < m_storedWidth) {
            unsigned char const* const ahead = runStart(x + PrefetchAhead);
            for (std::ptrdiff_t at = 0; at < runBytes; at += CacheLine)
                __builtin_prefetch(ahead + at, 1);
        }
        std::size_t const from = std::size_t { x } * BytesPerPixel;
        if (m_mirrorX) {
            unsigned char* to = runStart(x) + runBytes - BytesPerPixel;
            for (uint32_t i = 0; i < count; ++i, to -= BytesPerPixel)
                std::memcpy(to, rows[i] + from, BytesPerPixel);
        } else {
            unsigned char* to = runStart(x);
            for (uint32_t i = 0; i < count; ++i, to += BytesPerPixel)
                std::memcpy(to, rows[i] + from, BytesPerPixel);
        }
    }
}

void UprightRows::Place(unsigned char const* const* rows, uint32_t firstStoredRow, uint32_t count) const
{
    if (m_transpose) {
        if (m_bytesPerPixel == 1)
            PlaceColumns<1>(rows, firstStoredRow, count);
        else
            PlaceColumns<3>(rows, firstStoredRow, count);
        return;
    }
    std::size_t const rowBytes = std::size_t { m_storedWidth } * static_cast<std::size_t>(m_bytesPerPixel);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char* const row = Row(firstStoredRow + i);
        std::memcpy(row, rows[i], rowBytes);
        MirrorRow(row);
    }
}
