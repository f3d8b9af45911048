// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rgb32Rows.h"

#include "OverFace.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MORVANE_HAS_SSSE3_PATH 1
#endif

namespace {

void WidenRgb888Plain(uchar const* from, QRgb* to, int count)
{
    for (int x = 0; x < count; ++x, from += 3)
        to[x] = qRgb(from[0], from[1], from[2]);
}

#ifdef MORVANE_HAS_SSSE3_PATH
// Sixteen pixels at a time: three 16-byte loads give four groups of four
// pixels, each spread into place by one byte shuffle. Every processor that
// runs the game has SSSE3 today, but the plain loop stays for those that
// do not.
__attribute__((target("ssse3"))) void WidenRgb888Ssse3(uchar const* from, QRgb* to, int count)
{
    __m128i const spread = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    __m128i const opaque = _mm_set1_epi32(static_cast<int>(0xFF000000));
    int x = 0;
    for (; x + 16 <= count; x += 16, from += 48) {
        __m128i const a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from));
        __m128i const b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + 16));
        __m128i const c = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + 32));
        auto* out = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, spread), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), spread), opaque));
    }
    WidenRgb888Plain(from, to + x, count - x);
}
#endif

void WidenRgb888(uchar const* from, QRgb* to, int count)
{
#ifdef MORVANE_HAS_SSSE3_PATH
    static bool const hasSsse3 = __builtin_cpu_supports("ssse3");
    if (hasSsse3) {
        WidenRgb888Ssse3(from, to, count);
        return;
    }
#endif
    WidenRgb888Plain(from, to, count);
}

// Rows converted by Qt at once: enough to keep its per-call cost small, few
// enough to stay in the cache.
constexpr int QtConversionRows = 16;

}

void CopyRowsAsRgb32(QImage const& source, int width, int top, int count, uchar* to, qsizetype toStride)
{
    switch (source.format()) {
    case QImage::Format_RGB32:
        for (int row = 0; row < count; ++row)
            std::memcpy(to + row * toStride, source.constScanLine(top + row), static_cast<std::size_t>(width) * sizeof(QRgb));
        return;
    case QImage::Format_RGB888:
        for (int row = 0; row < count; ++row)
            WidenRgb888(source.constScanLine(top + row), reinterpret_cast<QRgb*>(to + row * toStride), width);
        return;
    default:
        break;
    }
    for (int done = 0; done < count; done += QtConversionRows) {
        int const rows = std::min(QtConversionRows, count - done);
        QImage view(source.constScanLine(top + done), width, rows, source.bytesPerLine(), source.format());
        view.setColorTable(source.colorTable());
        QImage const converted = OpaqueOverFace(view, clBtnFace());
        for (int row = 0; row < rows; ++row)
            std::memcpy(to + (done + row) * toStride, converted.constScanLine(row), static_cast<std::size_t>(width) * sizeof(QRgb));
    }
}
