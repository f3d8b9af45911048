// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/HugePages.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/formats/JpegCoefficients.h"
#include "platform/graphics/formats/OpenJpegDecompressor.h"
#include "platform/graphics/formats/PictureLimits.h"
#include "platform/graphics/formats/UprightRows.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

constexpr int QuantizedColours = 236;

// Rows of a picture turned a quarter round pass through a band of this many
// rows (fewer in a lower picture); each of its columns then becomes a run of
// as many pixels, several whole cache lines, in one upright row. Measured on
// a 48-megapixel photo: 16 rows cost 2.5 times the bare decode, 64 rows 1.6,
// 256 rows 1.3, and 1024 rows, a band larger than the cache, 1.4.
constexpr JDIMENSION BandRows = 256;

constexpr unsigned char StartOfImage = 0xD8;
constexpr unsigned ExifMarker = JPEG_APP0 + 1;
constexpr unsigned MaxMarkerLength = 0xFFFF;

enum class Failure { None, Library, TooLarge, OutOfMemory, TooManyScans };

// Everything the guarded decompression reads and writes, as plain data. The
// one object with a destructor, the picture `Target` points at, lives in the
// caller's frame, out of reach of longjmp.
struct DecodeJob {
    std::span<unsigned char const> Data;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    QImage* Target = nullptr; // nullptr: read the header only
    // The top-left corner of the upright picture to decode; beyond the
    // picture's sides it is the whole picture.
    uint32_t RegionWidth = UINT32_MAX;
    uint32_t RegionHeight = UINT32_MAX;
    // Decoded at the smallest scale whose upright picture is at least this
    // large; empty: at full size.
    uint32_t CoverWidth = 0;
    uint32_t CoverHeight = 0;
    JpegHeader Header;
    std::array<QRgb, 256> Palette {};
    int PaletteSize = 0;
    int ScanLimit = MaxJpegScans; // lowered for a large picture once its header is read
    // Where a progressive file is decoded, in the library's buffered-image
    // mode, to be left open with its coefficients; nullptr: any file is
    // decoded by a decompressor of the call's own, closed at its end.
    OpenJpegDecompressor* Keep = nullptr;
    bool Kept = false; // Keep holds a progressive file's every coefficient
    Failure Outcome = Failure::None;
    int MessageCode = 0;
};

struct ErrorManager {
    jpeg_error_mgr Library; // first, so the library's pointer to it points here too
    std::jmp_buf Return;
    DecodeJob* Job;
};

// The library calls this on a fatal error and must not get control back.
[[noreturn]] void LeaveOnError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->Job->Outcome = Failure::Library;
    errors->Job->MessageCode = errors->Library.msg_code;
    std::longjmp(errors->Return, 1);
}

// Warnings (corrupt data, a premature end of file) and traces are dropped, so
// whatever could be decoded is shown.
void IgnoreMessage(j_common_ptr, int)
{
}

void LimitScans(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > errors->Job->ScanLimit) {
        errors->Job->Outcome = Failure::TooManyScans;
        std::longjmp(errors->Return, 1);
    }
}

// CMYK files store every ink inverted, 255 meaning no ink: Adobe's writers do,
// and so do the files that lack Adobe's marker, which is why the usual readers
// take every CMYK file's inks that way, marker or not. What the marker does say
// (whether the inks are coded as YCCK) the library follows.
QRgb CmykToRgb(int c, int m, int y, int k)
{
    auto const channel = [k](int ink) { return (ink * k + 127) / 255; };
    return qRgb(channel(c), channel(m), channel(y));
}

// `to` may be `from`: each pixel is read before its three bytes are written,
// and they never run ahead of the four read.
void ConvertCmykRow(JSAMPLE const* from, unsigned char* to, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, from += 4, to += 3) {
        QRgb const rgb = CmykToRgb(from[0], from[1], from[2], from[3]);
        to[0] = static_cast<unsigned char>(qRed(rgb));
        to[1] = static_cast<unsigned char>(qGreen(rgb));
        to[2] = static_cast<unsigned char>(qBlue(rgb));
    }
}

bool IsCmyk(jpeg_decompress_struct const& cinfo)
{
    return cinfo.out_color_space == JCS_CMYK;
}

// The smallest of the library's scales 1/8, 1/4, 1/2 and 1/1 at which a
// picture of `width` x `height` still has at least `coverWidth` x
// `coverHeight` pixels (whole when either is 0).
unsigned ScaleDenominator(uint32_t width, uint32_t height, uint32_t coverWidth, uint32_t coverHeight)
{
    if (coverWidth == 0 || coverHeight == 0)
        return 1;
    for (unsigned denominator : { 8U, 4U, 2U }) {
        // The library rounds a scaled side up.
        if ((width + denominator - 1) / denominator >= coverWidth && (height + denominator - 1) / denominator >= coverHeight)
            return denominator;
    }
    return 1;
}

void ConfigureOutput(jpeg_decompress_struct& cinfo, TJPEGPixelFormat pixelFormat, unsigned scaleDenominator)
{
    cinfo.scale_num = 1;
    cinfo.scale_denom = scaleDenominator;
    cinfo.do_block_smoothing = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    if (cinfo.out_color_space == JCS_GRAYSCALE || pixelFormat == TJPEGPixelFormat::jf8Bit) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = QuantizedColours;
    }
    // No default output for an unusual component count: asking for RGB makes
    // the library refuse the file with its own message code.
    if (cinfo.out_color_space == JCS_UNKNOWN)
        cinfo.out_color_space = JCS_RGB;
}

// The orientation of the first EXIF block among the saved APP1 markers.
int OrientationOf(jpeg_decompress_struct const& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
        std::span<unsigned char const> const body { marker->data, marker->data_length };
        if (marker->marker == ExifMarker && IsExifBlock(body))
            return ExifOrientation(body);
    }
    return 1;
}

// Allocates the upright picture of `stored` once the whole picture's size is
// known and the bound allows it (a picture above the bound is refused at any
// scale and for any part of it); returns its first row, or nullptr after
// recording why not.
unsigned char* PrepareTarget(DecodeJob& job, jpeg_decompress_struct const& cinfo, UprightRows::StoredRect stored)
{
    if (!IsPictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        job.Outcome = Failure::TooLarge;
        return nullptr;
    }
    bool const swapped = UprightRows::SwapsSides(job.Header.Orientation);
    auto const width = static_cast<int>(swapped ? stored.Height : stored.Width);
    auto const height = static_cast<int>(swapped ? stored.Width : stored.Height);
    QImage::Format const format = cinfo.quantize_colors ? QImage::Format_Indexed8 : QImage::Format_RGB888;
    // A whole picture or a board's corner is megabytes of fresh memory,
    // written once, and comes in huge pages; a reduced picture is a few
    // megabytes at most, which rounding up to huge pages would only grow.
    bool const reduced = job.CoverWidth > 0 && job.CoverHeight > 0;
    *job.Target = reduced ? QImage(width, height, format) : TakeHugePageImage(width, height, format);
    if (job.Target->isNull()) {
        job.Outcome = Failure::OutOfMemory;
        return nullptr;
    }
    // A turned picture is written a few hundred bytes into every row at a
    // time, so its fresh memory would be mapped page by page out of order,
    // which costs more than the whole turn; filled in order first, it is
    // mapped as cheaply as a picture written row by row.
    if (swapped)
        job.Target->fill(0);
    return job.Target->bits();
}

// The common case: rows decoded straight into their upright rows.
void ReadRowsInPlace(jpeg_decompress_struct& cinfo, UprightRows const& upright)
{
    constexpr JDIMENSION Batch = 16;
    std::array<JSAMPROW, Batch> rows {};
    while (cinfo.output_scanline < cinfo.output_height) {
        JDIMENSION const first = cinfo.output_scanline;
        JDIMENSION const count = std::min(Batch, cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = upright.Row(first + i);
        JDIMENSION const read = jpeg_read_scanlines(&cinfo, rows.data(), count);
        for (JDIMENSION i = 0; i < read; ++i)
            upright.MirrorRow(rows[i]);
    }
}

int BytesPerPixel(jpeg_decompress_struct const& cinfo)
{
    return cinfo.quantize_colors ? 1 : 3;
}

// Which of the rows the library hands out are kept: stored rows Top up to
// Bottom, from column Left of each row on. Rows above Top are read only to
// bring the decoder to the first kept one.
struct KeptRows {
    JDIMENSION Left = 0;
    JDIMENSION Top = 0;
    JDIMENSION Bottom = 0;
};

// Rows that cannot go straight to their place: turned a quarter round, CMYK
// (four bytes a pixel out of the library and three into the picture), or only
// part of each row kept. A band of rows passes through a buffer of the
// library's own, released with the decompressor. Reading stops after the last
// kept row.
void ReadRowsThroughBand(jpeg_decompress_struct& cinfo, UprightRows const& upright, KeptRows kept)
{
    bool const cmyk = IsCmyk(cinfo) && !cinfo.quantize_colors;
    JDIMENSION const bandRows = std::min(BandRows, cinfo.output_height);
    auto* const common = reinterpret_cast<j_common_ptr>(&cinfo);
    JSAMPARRAY const band = (*cinfo.mem->alloc_sarray)(common, JPOOL_IMAGE,
        cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), bandRows);
    // The band's rows from their first kept pixel on.
    auto* const keptPixels = static_cast<JSAMPARRAY>((*cinfo.mem->alloc_small)(common, JPOOL_IMAGE, bandRows * sizeof(JSAMPROW)));
    for (JDIMENSION i = 0; i < bandRows; ++i)
        keptPixels[i] = band[i] + static_cast<std::size_t>(kept.Left) * static_cast<std::size_t>(BytesPerPixel(cinfo));
    while (cinfo.output_scanline < kept.Bottom) {
        JDIMENSION const first = cinfo.output_scanline;
        JDIMENSION count = 0;
        while (count < bandRows && cinfo.output_scanline < kept.Bottom)
            count += jpeg_read_scanlines(&cinfo, band + count, std::min(bandRows - count, kept.Bottom - cinfo.output_scanline));
        if (cmyk) {
            for (JDIMENSION i = 0; i < count; ++i)
                ConvertCmykRow(band[i], band[i], cinfo.output_width);
        }
        JDIMENSION const above = first < kept.Top ? std::min(kept.Top - first, count) : 0;
        upright.Place(keptPixels + above, first + above - kept.Top, count - above);
    }
}

void ReadRows(jpeg_decompress_struct& cinfo, unsigned char* pixels, qsizetype stride, int orientation)
{
    UprightRows const upright(orientation, pixels, stride, BytesPerPixel(cinfo), cinfo.output_width, cinfo.output_height);
    if (upright.SwapsSides() || (IsCmyk(cinfo) && !cinfo.quantize_colors))
        ReadRowsThroughBand(cinfo, upright, { 0, 0, cinfo.output_height });
    else
        ReadRowsInPlace(cinfo, upright);
}

// Brings the decoder to the stored rectangle `wanted` and returns the rows to
// keep. Pixels come out exactly as in a decode of the whole picture: the
// colour planes are upsampled from their neighbouring samples, and the blocks
// of a progressive file still missing coefficients are smoothed with the two
// blocks on each side. A cropped decode treats its first column of blocks as
// the picture's edge, which changes the smoothing of that column and the next
// and, through upsampling, the pixels next to those; so the decoded columns
// start three iMCUs left of the wanted ones and end one iMCU right of them.
// Smoothing and upsampling read the rows above from the whole picture's
// coefficients, so two iMCU rows above the wanted ones are enough. A quantized picture is
// dithered, each pixel's error spread to its right and below and the rows
// walked in turn from either side, so it is decoded at full width from its
// first row.
KeptRows StartRegion(jpeg_decompress_struct& cinfo, UprightRows::StoredRect wanted)
{
    KeptRows kept { wanted.Left, wanted.Top, wanted.Top + wanted.Height };
    if (cinfo.quantize_colors)
        return kept;
    auto const blockSize = static_cast<JDIMENSION>(cinfo.min_DCT_scaled_size);
    JDIMENSION const columnGroup = static_cast<JDIMENSION>(cinfo.max_h_samp_factor) * blockSize;
    JDIMENSION const rowGroup = static_cast<JDIMENSION>(cinfo.max_v_samp_factor) * blockSize;
    JDIMENSION xOffset = wanted.Left > 3 * columnGroup ? wanted.Left - 3 * columnGroup : 0;
    JDIMENSION width = std::min(wanted.Left + wanted.Width + columnGroup, cinfo.output_width) - xOffset;
    jpeg_crop_scanline(&cinfo, &xOffset, &width);
    kept.Left = wanted.Left - xOffset;
    JDIMENSION const skipped = wanted.Top / rowGroup > 2 ? (wanted.Top / rowGroup - 2) * rowGroup : 0;
    if (skipped > 0)
        jpeg_skip_scanlines(&cinfo, skipped);
    return kept;
}

// Whether the scans gave every coefficient of every component to its last
// bit. Then the coefficients as held are what the picture is decoded from:
// the smoothing a decode gives blocks still missing bits has nothing to do.
bool AllCoefficientsComplete(jpeg_decompress_struct const& cinfo)
{
    if (cinfo.coef_bits == nullptr)
        return false;
    for (int component = 0; component < cinfo.num_components; ++component) {
        for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient) {
            if (cinfo.coef_bits[component][coefficient] != 0)
                return false;
        }
    }
    return true;
}

// In buffered-image mode the scans are read here, as jpeg_start_decompress
// reads them otherwise, the scan limit checked before each step the same
// way; then the one output pass over the complete file starts.
void ReadAllScans(jpeg_decompress_struct& cinfo)
{
    for (;;) {
        (*cinfo.progress->progress_monitor)(reinterpret_cast<j_common_ptr>(&cinfo));
        int const step = jpeg_consume_input(&cinfo);
        if (step == JPEG_REACHED_EOI || step == JPEG_SUSPENDED)
            break;
    }
    jpeg_start_output(&cinfo, cinfo.input_scan_number);
}

void CopyPalette(jpeg_decompress_struct const& cinfo, DecodeJob& job)
{
    job.PaletteSize = std::min(cinfo.actual_number_of_colors, static_cast<int>(job.Palette.size()));
    JSAMPARRAY const map = cinfo.colormap;
    for (int i = 0; i < job.PaletteSize; ++i) {
        switch (cinfo.out_color_components) {
        case 1:
            job.Palette[i] = qRgb(map[0][i], map[0][i], map[0][i]);
            break;
        case 4:
            job.Palette[i] = CmykToRgb(map[0][i], map[1][i], map[2][i], map[3][i]);
            break;
        default:
            job.Palette[i] = qRgb(map[0][i], map[1][i], map[2][i]);
            break;
        }
    }
}

void Decompress(jpeg_decompress_struct& cinfo, DecodeJob& job)
{
    jpeg_mem_src(&cinfo, job.Data.data(), job.Data.size());
    jpeg_save_markers(&cinfo, ExifMarker, MaxMarkerLength);
    jpeg_read_header(&cinfo, TRUE);
    int const orientation = OrientationOf(cinfo);
    bool const swapped = UprightRows::SwapsSides(orientation);
    job.Header = { static_cast<int32_t>(swapped ? cinfo.image_height : cinfo.image_width),
        static_cast<int32_t>(swapped ? cinfo.image_width : cinfo.image_height), orientation,
        cinfo.jpeg_color_space == JCS_GRAYSCALE, cinfo.progressive_mode != 0 };
    if (job.Target == nullptr)
        return;
    job.ScanLimit = JpegScanLimit(cinfo.image_width, cinfo.image_height);
    auto const width = static_cast<uint32_t>(job.Header.Width);
    auto const height = static_cast<uint32_t>(job.Header.Height);
    ConfigureOutput(cinfo, job.PixelFormat, ScaleDenominator(width, height, job.CoverWidth, job.CoverHeight));
    jpeg_calc_output_dimensions(&cinfo);
    uint32_t const uprightWidth = swapped ? cinfo.output_height : cinfo.output_width;
    uint32_t const uprightHeight = swapped ? cinfo.output_width : cinfo.output_height;
    UprightRows::StoredRect const wanted = UprightRows::TopLeftSource(orientation, cinfo.output_width, cinfo.output_height,
        std::min(job.RegionWidth, uprightWidth), std::min(job.RegionHeight, uprightHeight));
    unsigned char* const pixels = PrepareTarget(job, cinfo, wanted);
    if (pixels == nullptr)
        return;
    // Only a whole picture is decoded with its coefficients kept, and only in
    // colour or grey, whose quantizer works in a single pass.
    cinfo.buffered_image = job.Keep != nullptr && cinfo.progressive_mode && job.PixelFormat == TJPEGPixelFormat::jf24Bit ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo);
    if (cinfo.buffered_image)
        ReadAllScans(cinfo);
    if (wanted.Width == cinfo.output_width && wanted.Height == cinfo.output_height) {
        ReadRows(cinfo, pixels, job.Target->bytesPerLine(), orientation);
    } else {
        KeptRows const kept = StartRegion(cinfo, wanted);
        UprightRows const upright(orientation, pixels, job.Target->bytesPerLine(), BytesPerPixel(cinfo), wanted.Width, wanted.Height);
        ReadRowsThroughBand(cinfo, upright, kept);
    }
    if (cinfo.quantize_colors)
        CopyPalette(cinfo, job);
    if (cinfo.buffered_image) {
        jpeg_finish_output(&cinfo);
        if (AllCoefficientsComplete(cinfo)) {
            job.Keep->Coefficients = jpeg_read_coefficients(&cinfo);
            job.Keep->Orientation = orientation;
            job.Kept = true;
        }
        return;
    }
    // A region leaves the rows below it undecoded; destroying the
    // decompressor then ends the decode.
    if (cinfo.output_scanline == cinfo.output_height)
        jpeg_finish_decompress(&cinfo);
}

// Every decode of the program runs inside this function, under its one
// setjmp: a fatal error longjmps back here from inside the library and the
// function returns normally, so the caller raises the C++ exception and none
// is ever thrown through the library's frames. Nothing with a destructor lives
// here or in the functions it calls while the library is running. A
// decompressor that keeps coefficients is left open for JpegCoefficients,
// which guards its own calls the same way.
void RunGuarded(DecodeJob& job)
{
    jpeg_decompress_struct ownDecompressor;
    jpeg_decompress_struct& cinfo = job.Keep != nullptr ? job.Keep->Cinfo : ownDecompressor;
    ErrorManager errors;
    errors.Job = &job;
    cinfo.err = jpeg_std_error(&errors.Library);
    errors.Library.error_exit = LeaveOnError;
    errors.Library.emit_message = IgnoreMessage;
    jpeg_progress_mgr progress {};
    progress.progress_monitor = LimitScans;
    if (setjmp(errors.Return) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    Decompress(cinfo, job);
    if (job.Kept)
        job.Keep->Release();
    else
        jpeg_destroy_decompress(&cinfo);
}

// Returns only when the job succeeded; every failure throws here.
void RaiseFailure(DecodeJob const& job)
{
    switch (job.Outcome) {
    case Failure::None:
        return;
    case Failure::Library:
        throw EInvalidGraphic("JPEG error #" + std::to_string(job.MessageCode));
    case Failure::TooLarge:
        throw PictureTooLarge(job.Header.Width, job.Header.Height);
    case Failure::OutOfMemory:
        throw EInvalidGraphic("Not enough memory for a " + std::to_string(job.Header.Width) + "x" + std::to_string(job.Header.Height) + " picture");
    case Failure::TooManyScans:
        throw EInvalidGraphic("JPEG file has more than " + std::to_string(job.ScanLimit) + " scans");
    }
}

// Runs `job` on `data`, with `pixelFormat`, into a new picture.
QImage Decode(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, DecodeJob& job)
{
    QImage image;
    job.Data = data;
    job.PixelFormat = pixelFormat;
    job.Target = &image;
    RunGuarded(job);
    RaiseFailure(job);
    if (image.format() == QImage::Format_Indexed8)
        image.setColorTable(QList<QRgb>(job.Palette.begin(), job.Palette.begin() + job.PaletteSize));
    return image;
}

}

JpegHeader ReadJpegHeader(std::span<unsigned char const> data)
{
    DecodeJob job;
    job.Data = data;
    RunGuarded(job);
    RaiseFailure(job);
    return job.Header;
}

QImage DecodeJpeg(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat)
{
    DecodeJob job;
    return Decode(data, pixelFormat, job);
}

QImage DecodeJpegRegion(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height)
{
    DecodeJob job;
    job.RegionWidth = static_cast<uint32_t>(std::max(width, 0));
    job.RegionHeight = static_cast<uint32_t>(std::max(height, 0));
    return Decode(data, pixelFormat, job);
}

QImage DecodeJpegCovering(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height)
{
    DecodeJob job;
    job.CoverWidth = static_cast<uint32_t>(std::max(width, 0));
    job.CoverHeight = static_cast<uint32_t>(std::max(height, 0));
    return Decode(data, pixelFormat, job);
}

CoveringDecode DecodeJpegCoveringKeepingCoefficients(QByteArray const& data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height)
{
    auto open = std::make_unique<OpenJpegDecompressor>();
    DecodeJob job;
    job.CoverWidth = static_cast<uint32_t>(std::max(width, 0));
    job.CoverHeight = static_cast<uint32_t>(std::max(height, 0));
    job.Keep = open.get();
    QImage picture = Decode(ByteSpan(data), pixelFormat, job);
    if (!job.Kept)
        return { std::move(picture), nullptr };
    return { std::move(picture), std::make_shared<JpegCoefficients const>(std::move(open), data, pixelFormat) };
}

void CheckJpegStart(std::span<unsigned char const> firstBytes)
{
    // What the library checks first of all, with the code it gives.
    if (firstBytes.size() >= 2 && (firstBytes[0] != 0xFF || firstBytes[1] != StartOfImage))
        throw EInvalidGraphic("JPEG error #" + std::to_string(JERR_NO_SOI));
}
