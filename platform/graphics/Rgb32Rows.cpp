// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/Rgb32Rows.h"

#include "platform/graphics/OverFace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MORVANE_HAS_X86_PATHS 1
#endif

// A board is read out of a picture that is usually wider than the board, and
// the processor's own prefetching loses its stream at the end of every such
// row: copying row by row ran at half the speed of one long copy. So each
// step of the vector loops asks for the same place one row down (`nextRow`
// bytes on), and the next row is on its way while this one is copied.
//
// Large boards are written with streaming stores, which spare reading every
// line of the tiles' memory before overwriting it. Small ones are written
// through the cache, where the first paint of the board finds them.

namespace {

// From this many bytes of tiles on, they are streamed: a board this large
// would not stay in the caches near one core anyway.
constexpr qsizetype StreamingFrom = qsizetype { 8 } << 20;

void WidenRgb888Plain(uchar const* from, QRgb* to, int count)
{
    for (int x = 0; x < count; ++x, from += 3)
        to[x] = qRgb(from[0], from[1], from[2]);
}

// Each index looked up in `table`, which has an entry for every byte value.
void LookUpIndexed8(uchar const* from, QRgb const* table, QRgb* to, int count)
{
    for (int x = 0; x < count; ++x)
        to[x] = table[from[x]];
}

#ifdef MORVANE_HAS_X86_PATHS
// Pixels to write one by one before `to` reaches an `alignment`-byte
// boundary, where vector stores may start.
int PixelsBeforeAlignment(QRgb const* to, int alignment, int count)
{
    auto const misalignment = static_cast<int>(reinterpret_cast<std::uintptr_t>(to) % static_cast<std::uintptr_t>(alignment));
    int const pixels = misalignment == 0 ? 0 : (alignment - misalignment) / static_cast<int>(sizeof(QRgb));
    return std::min(pixels, count);
}

bool HasAvx2()
{
    static bool const hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2;
}

void Prefetch(uchar const* at)
{
    _mm_prefetch(reinterpret_cast<char const*>(at), _MM_HINT_T0);
}

template <bool Streaming>
void Store(__m128i* to, __m128i pixels)
{
    if constexpr (Streaming)
        _mm_stream_si128(to, pixels);
    else
        _mm_store_si128(to, pixels);
}

template <bool Streaming>
__attribute__((target("avx2"))) void Store(__m256i* to, __m256i pixels)
{
    if constexpr (Streaming)
        _mm256_stream_si256(to, pixels);
    else
        _mm256_store_si256(to, pixels);
}

// Four pixels of 3 bytes at the start of each 16-byte lane become four
// opaque 4-byte pixels.
__attribute__((target("ssse3"))) __m128i SpreadFour(__m128i lane)
{
    __m128i const spread = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    return _mm_or_si128(_mm_shuffle_epi8(lane, spread), _mm_set1_epi32(static_cast<int>(0xFF000000)));
}

__attribute__((target("avx2"))) __m256i SpreadFour(__m256i lanes)
{
    __m256i const spread = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,
        2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    return _mm256_or_si256(_mm256_shuffle_epi8(lanes, spread), _mm256_set1_epi32(static_cast<int>(0xFF000000)));
}

__m128i Load(uchar const* at)
{
    return _mm_loadu_si128(reinterpret_cast<__m128i const*>(at));
}

// 16 pixels a step: three 16-byte loads hold them, and each group of four is
// moved to the start of a register before it is spread.
template <bool Streaming>
__attribute__((target("ssse3"))) void WidenRgb888Ssse3(uchar const* from, qsizetype nextRow, QRgb* to, int count)
{
    int x = PixelsBeforeAlignment(to, 16, count);
    WidenRgb888Plain(from, to, x);
    from += 3 * x;
    for (; x + 16 <= count; x += 16, from += 48) {
        Prefetch(from + nextRow);
        __m128i const a = Load(from);
        __m128i const b = Load(from + 16);
        __m128i const c = Load(from + 32);
        auto* out = reinterpret_cast<__m128i*>(to + x);
        Store<Streaming>(out, SpreadFour(a));
        Store<Streaming>(out + 1, SpreadFour(_mm_alignr_epi8(b, a, 12)));
        Store<Streaming>(out + 2, SpreadFour(_mm_alignr_epi8(c, b, 8)));
        Store<Streaming>(out + 3, SpreadFour(_mm_srli_si128(c, 4)));
    }
    WidenRgb888Plain(from, to + x, count - x);
}

// 32 pixels a step, in four groups of eight: a group's first four pixels are
// loaded into the low lane and its next four into the high lane. The last
// group's high lane is loaded 4 bytes early and shifted down, so that no load
// reaches beyond the step's 96 bytes. The rest of the row goes as above.
template <bool Streaming>
__attribute__((target("avx2"))) void WidenRgb888Avx2(uchar const* from, qsizetype nextRow, QRgb* to, int count)
{
    int x = PixelsBeforeAlignment(to, 32, count);
    WidenRgb888Plain(from, to, x);
    from += 3 * x;
    for (; x + 32 <= count; x += 32, from += 96) {
        Prefetch(from + nextRow);
        Prefetch(from + nextRow + 64);
        auto* out = reinterpret_cast<__m256i*>(to + x);
        Store<Streaming>(out, SpreadFour(_mm256_set_m128i(Load(from + 12), Load(from))));
        Store<Streaming>(out + 1, SpreadFour(_mm256_set_m128i(Load(from + 36), Load(from + 24))));
        Store<Streaming>(out + 2, SpreadFour(_mm256_set_m128i(Load(from + 60), Load(from + 48))));
        Store<Streaming>(out + 3, SpreadFour(_mm256_set_m128i(_mm_srli_si128(Load(from + 80), 4), Load(from + 72))));
    }
    WidenRgb888Ssse3<Streaming>(from, nextRow, to + x, count - x);
}

// 16 pixels, one cache line, a step.
template <bool Streaming>
__attribute__((target("avx2"))) void CopyRgb32Avx2(uchar const* from, qsizetype nextRow, QRgb* to, int count)
{
    int x = PixelsBeforeAlignment(to, 32, count);
    std::memcpy(to, from, static_cast<std::size_t>(x) * sizeof(QRgb));
    from += sizeof(QRgb) * static_cast<std::size_t>(x);
    for (; x + 16 <= count; x += 16, from += 64) {
        Prefetch(from + nextRow);
        auto* out = reinterpret_cast<__m256i*>(to + x);
        Store<Streaming>(out, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from)));
        Store<Streaming>(out + 1, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(from + 32)));
    }
    std::memcpy(to + x, from, static_cast<std::size_t>(count - x) * sizeof(QRgb));
}
#endif

template <bool Streaming>
void WidenRgb888(uchar const* from, qsizetype nextRow, QRgb* to, int count)
{
#ifdef MORVANE_HAS_X86_PATHS
    static bool const hasSsse3 = __builtin_cpu_supports("ssse3");
    if (HasAvx2())
        WidenRgb888Avx2<Streaming>(from, nextRow, to, count);
    else if (hasSsse3)
        WidenRgb888Ssse3<Streaming>(from, nextRow, to, count);
    else
        WidenRgb888Plain(from, to, count);
#else
    (void)nextRow;
    WidenRgb888Plain(from, to, count);
#endif
}

template <bool Streaming>
void CopyRgb32(uchar const* from, qsizetype nextRow, QRgb* to, int count)
{
#ifdef MORVANE_HAS_X86_PATHS
    if (HasAvx2()) {
        CopyRgb32Avx2<Streaming>(from, nextRow, to, count);
        return;
    }
#endif
    (void)nextRow;
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(QRgb));
}

// Calls `copyRow(from, nextRow, to, width)` for each row; the last row's next
// row is itself, so nothing beyond the rows is asked for.
template <bool Streaming, typename CopyRow>
void CopyEachRow(QImage const& source, int width, int top, int count, uchar* to, qsizetype toStride, CopyRow copyRow)
{
    qsizetype const stride = source.bytesPerLine();
    for (int row = 0; row < count; ++row) {
        qsizetype const nextRow = row + 1 < count ? stride : 0;
        copyRow(source.constScanLine(top + row), nextRow, reinterpret_cast<QRgb*>(to + row * toStride), width);
    }
#ifdef MORVANE_HAS_X86_PATHS
    if constexpr (Streaming)
        _mm_sfence(); // the streamed tiles are in memory before anyone reads them
#endif
}

template <bool Streaming>
bool CopyRowsNatively(QImage const& source, int width, int top, int count, uchar* to, qsizetype toStride)
{
    switch (source.format()) {
    case QImage::Format_RGB32:
        CopyEachRow<Streaming>(source, width, top, count, to, toStride, CopyRgb32<Streaming>);
        return true;
    case QImage::Format_RGB888:
        CopyEachRow<Streaming>(source, width, top, count, to, toStride, WidenRgb888<Streaming>);
        return true;
    case QImage::Format_Indexed8: {
        QList<QRgb> const table = OpaqueColorTable(source.colorTable(), 256, clBtnFace());
        QRgb const* const entries = table.constData();
        CopyEachRow<Streaming>(source, width, top, count, to, toStride, [entries](uchar const* from, qsizetype, QRgb* row, int pixels) {
            LookUpIndexed8(from, entries, row, pixels);
        });
        return true;
    }
    default:
        return false;
    }
}

// Rows converted by Qt at once: enough to keep its per-call cost small, few
// enough to stay in the cache.
constexpr int QtConversionRows = 16;

}

void CopyRowsAsRgb32(QImage const& source, int width, int top, int count, uchar* to, qsizetype toStride)
{
    bool const copied = count * toStride >= StreamingFrom
        ? CopyRowsNatively<true>(source, width, top, count, to, toStride)
        : CopyRowsNatively<false>(source, width, top, count, to, toStride);
    if (copied)
        return;
    for (int done = 0; done < count; done += QtConversionRows) {
        int const rows = std::min(QtConversionRows, count - done);
        QImage view(source.constScanLine(top + done), width, rows, source.bytesPerLine(), source.format());
        view.setColorTable(source.colorTable());
        QImage const converted = OpaqueOverFace(view, clBtnFace());
        for (int row = 0; row < rows; ++row)
            std::memcpy(to + (done + row) * toStride, converted.constScanLine(row), static_cast<std::size_t>(width) * sizeof(QRgb));
    }
}
