// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/HugePages.h"
#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/formats/JpegCornerBlocks.h"
#include "platform/graphics/formats/JpegCoefficientWriting.h"
#include "platform/graphics/formats/JpegGuard.h"
#include "platform/graphics/formats/PictureLimits.h"
#include "platform/graphics/formats/UprightRows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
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
constexpr unsigned MaxMarkerLength = 0xFFFF;

// The frames the guard's jump crosses hold parts of the request by value (a
// corner's size passed down), which must leave nothing to destroy.
static_assert(std::is_trivially_destructible_v<JpegDecodeRequest>, "a decode request stays plain data");

// One decode as its guarded run works it. The request and the answer are the
// caller's, in a frame the guard's jump never crosses; what the run holds
// itself is plain data, the palette and the kept coefficients' file copied
// into the answer, and that file freed, once the library has returned.
struct DecodeRun {
    DecodeRun(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, JpegDecodeRequest const& request,
        JpegDecodeAnswer& answer)
        : Data(data)
        , PixelFormat(pixelFormat)
        , Request(request)
        , Answer(answer)
    {
    }

    std::span<unsigned char const> Data;
    TJPEGPixelFormat PixelFormat;
    JpegDecodeRequest const& Request;
    JpegDecodeAnswer& Answer;
    std::array<QRgb, 256> Palette {};
    int PaletteSize = 0;
    JpegCoefficientWriting Writing;
    JpegGuard Guard;
};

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

// A size's side as the decoder counts it, never below 0.
uint32_t Side(int32_t side)
{
    return static_cast<uint32_t>(std::max(side, 0));
}

// The scale `request` decodes an upright picture of `width` x `height` at:
// for a preview, the smallest of the library's scales 1/8, 1/4, 1/2 and 1/1
// at which it still has at least the preview's size.
unsigned ScaleDenominator(uint32_t width, uint32_t height, JpegDecodeRequest const& request)
{
    QSize atLeast;
    if (auto const* preview = std::get_if<JpegPreview>(&request))
        atLeast = preview->AtLeast;
    else if (auto const* showing = std::get_if<JpegShowing>(&request))
        atLeast = showing->Preview;
    if (atLeast.isEmpty())
        return 1;
    uint32_t const previewWidth = Side(atLeast.width());
    uint32_t const previewHeight = Side(atLeast.height());
    for (unsigned denominator : { 8U, 4U, 2U }) {
        // The library rounds a scaled side up.
        if ((width + denominator - 1) / denominator >= previewWidth && (height + denominator - 1) / denominator >= previewHeight)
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
        if (marker->marker == ExifJpegMarker && IsExifBlock(body))
            return ExifOrientation(body);
    }
    return 1;
}

// The upright part of an `output`-sized picture that `request` decodes: its
// corner, or all of it.
UprightRows::Size DecodedPart(JpegDecodeRequest const& request, UprightRows::Size output)
{
    if (auto const* corner = std::get_if<JpegCorner>(&request))
        return { std::min(Side(corner->Size.width()), output.Width), std::min(Side(corner->Size.height()), output.Height) };
    return output;
}

// Allocates the upright picture of `stored` once the whole picture's size is
// known and the bound allows it (a picture above the bound is refused at any
// scale and for any part of it); returns its first row.
unsigned char* PrepareTarget(DecodeRun& run, jpeg_decompress_struct& cinfo, UprightRows::StoredRect stored)
{
    auto* const common = reinterpret_cast<j_common_ptr>(&cinfo);
    if (!IsPictureSizeAllowed(cinfo.image_width, cinfo.image_height))
        StopJpeg(common, JpegFailure::TooLarge);
    UprightRows::Size const size = UprightRows::UprightSize(run.Answer.Header.Orientation, stored.Width, stored.Height);
    auto const width = static_cast<int>(size.Width);
    auto const height = static_cast<int>(size.Height);
    QImage::Format const format = cinfo.quantize_colors ? QImage::Format_Indexed8 : QImage::Format_RGB888;
    // A whole picture or a board's corner is megabytes of fresh memory,
    // written once, and comes in huge pages; a preview is a few megabytes at
    // most, which rounding up to huge pages would only grow.
    QImage& pixels = run.Answer.Pixels;
    pixels = run.Answer.Scale > 1 ? QImage(width, height, format) : TakeHugePageImage(width, height, format);
    if (pixels.isNull())
        StopJpeg(common, JpegFailure::OutOfMemory);
    // A turned picture is written a few hundred bytes into every row at a
    // time, so its fresh memory would be mapped page by page out of order,
    // which costs more than the whole turn; filled in order first, it is
    // mapped as cheaply as a picture written row by row.
    if (UprightRows::SwapsSides(run.Answer.Header.Orientation))
        pixels.fill(0);
    return pixels.bits();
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

// The blocks the stored rectangle `wanted` of a `width` x `height` picture of
// `blockSize`-pixel blocks is decoded from.
JpegCornerBlocks CornerBlocksOf(jpeg_decompress_struct const& cinfo, UprightRows::StoredRect wanted, JDIMENSION blockSize,
    JDIMENSION width, JDIMENSION height)
{
    return CornerBlocks(wanted, static_cast<JDIMENSION>(cinfo.max_h_samp_factor) * blockSize,
        static_cast<JDIMENSION>(cinfo.max_v_samp_factor) * blockSize, width, height, cinfo.quantize_colors != 0);
}

// Brings the decoder to the blocks of the stored rectangle `wanted`
// (JpegCornerBlocks), so that its pixels come out exactly as in a decode of
// the whole picture, and returns the rows to keep.
KeptRows StartCorner(jpeg_decompress_struct& cinfo, UprightRows::StoredRect wanted)
{
    JpegCornerBlocks const blocks = CornerBlocksOf(cinfo, wanted, static_cast<JDIMENSION>(cinfo.min_DCT_scaled_size),
        cinfo.output_width, cinfo.output_height);
    JDIMENSION xOffset = blocks.Left;
    JDIMENSION width = blocks.Width();
    if (width < cinfo.output_width)
        jpeg_crop_scanline(&cinfo, &xOffset, &width);
    if (blocks.Top > 0)
        jpeg_skip_scanlines(&cinfo, blocks.Top);
    return { wanted.Left - xOffset, wanted.Top, wanted.Top + wanted.Height };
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

// After the one output pass of a complete progressive file: writes the kept
// coefficients of the corner of `keptCorner`.
void KeepCoefficients(jpeg_decompress_struct& cinfo, DecodeRun& run, QSize keptCorner)
{
    jpeg_finish_output(&cinfo);
    if (!AllCoefficientsComplete(cinfo))
        return;
    jvirt_barray_ptr const* const coefficients = jpeg_read_coefficients(&cinfo);
    JpegHeader const& header = run.Answer.Header;
    UprightRows::StoredRect const wanted = UprightRows::TopLeftSource(header.Orientation, cinfo.image_width,
        cinfo.image_height, std::min(Side(keptCorner.width()), Side(header.Width)),
        std::min(Side(keptCorner.height()), Side(header.Height)));
    // The coefficients are the file's, at full scale whatever the preview's.
    JpegCornerBlocks const blocks = CornerBlocksOf(cinfo, wanted, DCTSIZE, cinfo.image_width, cinfo.image_height);
    WriteKeptCoefficients(cinfo, coefficients, header.Orientation, blocks, run.Writing);
}

void CopyPalette(jpeg_decompress_struct const& cinfo, DecodeRun& run)
{
    run.PaletteSize = std::min(cinfo.actual_number_of_colors, static_cast<int>(run.Palette.size()));
    JSAMPARRAY const map = cinfo.colormap;
    for (int i = 0; i < run.PaletteSize; ++i) {
        switch (cinfo.out_color_components) {
        case 1:
            run.Palette[i] = qRgb(map[0][i], map[0][i], map[0][i]);
            break;
        case 4:
            run.Palette[i] = CmykToRgb(map[0][i], map[1][i], map[2][i], map[3][i]);
            break;
        default:
            run.Palette[i] = qRgb(map[0][i], map[1][i], map[2][i]);
            break;
        }
    }
}

// Reads the header, and unless that is all the request asks, decodes.
void RunDecoder(jpeg_decompress_struct& cinfo, DecodeRun& run)
{
    jpeg_mem_src(&cinfo, run.Data.data(), run.Data.size());
    jpeg_save_markers(&cinfo, ExifJpegMarker, MaxMarkerLength);
    jpeg_read_header(&cinfo, TRUE);
    int const orientation = OrientationOf(cinfo);
    UprightRows::Size const upright = UprightRows::UprightSize(orientation, cinfo.image_width, cinfo.image_height);
    run.Answer.Header = { static_cast<int32_t>(upright.Width), static_cast<int32_t>(upright.Height), orientation,
        cinfo.jpeg_color_space == JCS_GRAYSCALE, cinfo.progressive_mode != 0 };
    if (std::holds_alternative<JpegHeaderOnly>(run.Request))
        return;
    run.Guard.ScanLimit = JpegScanLimit(cinfo.image_width, cinfo.image_height);
    auto const scale = ScaleDenominator(upright.Width, upright.Height, run.Request);
    run.Answer.Scale = static_cast<int>(scale);
    ConfigureOutput(cinfo, run.PixelFormat, scale);
    jpeg_calc_output_dimensions(&cinfo);
    UprightRows::Size const part = DecodedPart(run.Request,
        UprightRows::UprightSize(orientation, cinfo.output_width, cinfo.output_height));
    UprightRows::StoredRect const wanted = UprightRows::TopLeftSource(orientation, cinfo.output_width, cinfo.output_height,
        part.Width, part.Height);
    unsigned char* const pixels = PrepareTarget(run, cinfo, wanted);
    qsizetype const stride = run.Answer.Pixels.bytesPerLine();
    // Colour pictures and grey ones, whose quantizer works in a single pass,
    // keep coefficients.
    auto const* const showing = std::get_if<JpegShowing>(&run.Request);
    cinfo.buffered_image = showing != nullptr && cinfo.progressive_mode && run.PixelFormat == TJPEGPixelFormat::jf24Bit ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo);
    if (cinfo.buffered_image)
        ReadAllScans(cinfo);
    if (wanted.Width == cinfo.output_width && wanted.Height == cinfo.output_height) {
        ReadRows(cinfo, pixels, stride, orientation);
    } else {
        KeptRows const kept = StartCorner(cinfo, wanted);
        UprightRows const rows(orientation, pixels, stride, BytesPerPixel(cinfo), wanted.Width, wanted.Height);
        ReadRowsThroughBand(cinfo, rows, kept);
    }
    if (cinfo.quantize_colors)
        CopyPalette(cinfo, run);
    if (cinfo.buffered_image) {
        KeepCoefficients(cinfo, run, showing->KeptCorner);
        return;
    }
    // A corner leaves the rows below it undecoded; destroying the
    // decompressor then ends the decode.
    if (cinfo.output_scanline == cinfo.output_height)
        jpeg_finish_decompress(&cinfo);
}

// Every decode of the program runs inside this function: a fatal error
// longjmps back to its setjmp from inside the library, and it returns
// normally, so that the caller raises the C++ exception and none is ever
// thrown through the library's frames. Nothing with a destructor lives here
// or in the functions it calls while the library is running.
void RunGuarded(DecodeRun& run)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = JpegErrors(run.Guard);
    if (setjmp(run.Guard.Return) != 0) {
        jpeg_destroy_compress(&run.Writing.Writer);
        jpeg_destroy_decompress(&cinfo);
        // A refusal while the kept coefficients are written comes after every
        // pixel is decoded: the decode stands, and keeps nothing.
        if (run.Writing.Underway)
            run.Guard.Outcome = JpegFailure::None;
        return;
    }
    jpeg_create_decompress(&cinfo);
    LimitJpegScans(cinfo, run.Guard);
    RunDecoder(cinfo, run);
    jpeg_destroy_decompress(&cinfo);
}

// Returns only when the run succeeded; every failure throws here.
void RaiseFailure(DecodeRun const& run)
{
    JpegHeader const& header = run.Answer.Header;
    switch (run.Guard.Outcome) {
    case JpegFailure::None:
        return;
    case JpegFailure::Library:
        throw EInvalidGraphic("JPEG error #" + std::to_string(run.Guard.MessageCode));
    case JpegFailure::TooLarge:
        throw PictureTooLarge(header.Width, header.Height);
    case JpegFailure::OutOfMemory:
        throw EInvalidGraphic("Not enough memory for a " + std::to_string(header.Width) + "x" + std::to_string(header.Height) + " picture");
    case JpegFailure::TooManyScans:
        throw EInvalidGraphic("JPEG file has more than " + std::to_string(run.Guard.ScanLimit) + " scans");
    }
}

}

PreviewPicture JpegDecodeAnswer::Preview() &&
{
    // Where the scale leaves part of a square at a side's end, the mirroring
    // that turned the picture upright may have moved that square to its start.
    QSize const whole(Header.Width, Header.Height);
    QPoint const offset(UprightRows::ReversesColumns(Header.Orientation) ? Pixels.width() * Scale - whole.width() : 0,
        UprightRows::ReversesRows(Header.Orientation) ? Pixels.height() * Scale - whole.height() : 0);
    return { std::move(Pixels), whole, Scale, offset };
}

JpegDecodeAnswer DecodeJpegAsAsked(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, JpegDecodeRequest const& request)
{
    JpegDecodeAnswer answer;
    DecodeRun run(data, pixelFormat, request, answer);
    // The kept coefficients' file is freed here, whatever the decode did.
    struct FreeKeptFile {
        JpegOutput& File;
        ~FreeKeptFile() { std::free(File.Bytes); }
    } const freeKeptFile { run.Writing.File };
    RunGuarded(run);
    RaiseFailure(run);
    if (answer.Pixels.format() == QImage::Format_Indexed8)
        answer.Pixels.setColorTable(QList<QRgb>(run.Palette.begin(), run.Palette.begin() + run.PaletteSize));
    if (run.Writing.Written) {
        QSize const kept = std::get<JpegShowing>(request).KeptCorner;
        answer.Kept.File = QByteArray(reinterpret_cast<char const*>(run.Writing.File.Bytes), static_cast<qsizetype>(run.Writing.File.Size));
        answer.Kept.Corner = QSize(std::min(kept.width(), answer.Header.Width), std::min(kept.height(), answer.Header.Height));
    }
    return answer;
}

JpegHeader ReadJpegHeader(std::span<unsigned char const> data)
{
    return DecodeJpegAsAsked(data, TJPEGPixelFormat::jf24Bit, JpegHeaderOnly {}).Header;
}

QImage DecodeJpeg(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat)
{
    return DecodeJpegAsAsked(data, pixelFormat, JpegWholePicture {}).Pixels;
}

QImage DecodeJpegCorner(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, int32_t width, int32_t height)
{
    return DecodeJpegAsAsked(data, pixelFormat, JpegCorner { QSize(width, height) }).Pixels;
}

PreviewPicture DecodeJpegPreview(std::span<unsigned char const> data, TJPEGPixelFormat pixelFormat, QSize size)
{
    return DecodeJpegAsAsked(data, pixelFormat, JpegPreview { size }).Preview();
}

void CheckJpegStart(std::span<unsigned char const> firstBytes)
{
    // What the library checks first of all, with the code it gives.
    if (firstBytes.size() >= 2 && (firstBytes[0] != 0xFF || firstBytes[1] != StartOfImage))
        throw EInvalidGraphic("JPEG error #" + std::to_string(JERR_NO_SOI));
}
