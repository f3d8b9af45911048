// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegCoefficients.h"

#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegJump.h"
#include "platform/graphics/formats/OpenJpegDecompressor.h"
#include "platform/graphics/formats/UprightRows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

// After jpeglib.h (through OpenJpegDecompressor.h), which it needs.
#include <jerror.h>

namespace {

constexpr std::size_t FirstOutputBytes = std::size_t { 64 } * 1024;
constexpr unsigned ExifMarker = JPEG_APP0 + 1;

// The part of the stored picture written as a file of its own, in pixels;
// Left and Top fall on whole iMCUs, so its blocks are whole blocks of the file.
struct Crop {
    JDIMENSION Left = 0;
    JDIMENSION Top = 0;
    JDIMENSION Width = 0;
    JDIMENSION Height = 0;
};

// The small file as the library writes it, grown as needed; its memory is
// freed by whoever started the writing, whether the writing ends or fails.
struct Output {
    jpeg_destination_mgr Library {}; // first, so the library's pointer to it points here too
    unsigned char* Bytes = nullptr;
    std::size_t Capacity = 0;
    std::size_t Size = 0;
};

// Everything the guarded transcoding reads and writes, as plain data.
struct TranscodeJob {
    OpenJpegDecompressor* Source = nullptr;
    Crop Part;
    Output Written;
    bool Failed = false;
};

// An iMCU's size in pixels: the picture's blocks are stored in whole iMCUs.
struct IMcu {
    JDIMENSION Width = 0;
    JDIMENSION Height = 0;
};

template <typename Cinfo>
IMcu IMcuOf(Cinfo const& cinfo)
{
    return { static_cast<JDIMENSION>(cinfo.max_h_samp_factor * DCTSIZE), static_cast<JDIMENSION>(cinfo.max_v_samp_factor * DCTSIZE) };
}

Output& OutputOf(j_compress_ptr cinfo)
{
    return *reinterpret_cast<Output*>(cinfo->dest);
}

// Makes the buffer `capacity` bytes long, the written bytes kept, and lets
// the library write into the rest.
void GrowOutput(j_compress_ptr cinfo, std::size_t capacity)
{
    Output& output = OutputOf(cinfo);
    auto* const bytes = static_cast<unsigned char*>(std::realloc(output.Bytes, capacity));
    if (bytes == nullptr)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    output.Library.next_output_byte = bytes + output.Capacity;
    output.Library.free_in_buffer = capacity - output.Capacity;
    output.Bytes = bytes;
    output.Capacity = capacity;
}

void StartOutput(j_compress_ptr cinfo)
{
    GrowOutput(cinfo, FirstOutputBytes);
}

// Called when the buffer is full.
boolean ContinueOutput(j_compress_ptr cinfo)
{
    GrowOutput(cinfo, OutputOf(cinfo).Capacity * 2);
    return TRUE;
}

void EndOutput(j_compress_ptr cinfo)
{
    Output& output = OutputOf(cinfo);
    output.Size = output.Capacity - output.Library.free_in_buffer;
}

// A minimal EXIF block holding only `orientation`, big-endian: the header,
// one image directory with one SHORT entry, and no next directory.
std::array<JOCTET, 32> ExifBlockOf(int orientation)
{
    std::array<JOCTET, 32> block { 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0,
        static_cast<JOCTET>(orientation), 0, 0, 0, 0, 0, 0 };
    return block;
}

JDIMENSION CeilDiv(JDIMENSION a, JDIMENSION b)
{
    return (a + b - 1) / b;
}

JDIMENSION RoundUp(JDIMENSION a, JDIMENSION b)
{
    return CeilDiv(a, b) * b;
}

// Whether baseline Huffman coding holds the block's coefficients: an AC
// coefficient of at most 10 bits, and a DC coefficient whose difference from
// any other fits in 11 bits. Every file's scans give such blocks unless they
// are corrupt; the encoder would write larger ones wrongly, without failing.
bool FitsBaselineCoding(JBLOCK const& block)
{
    int widest = 0;
    for (JCOEF const coefficient : block)
        widest |= coefficient < 0 ? -coefficient : coefficient;
    return widest < 1024;
}

// A component's blocks of the crop: where they start in the source's arrays
// and how many there are, in whole iMCUs, as the library stores them.
struct ComponentBlocks {
    JDIMENSION Left = 0;
    JDIMENSION Top = 0;
    JDIMENSION Wide = 0;
    JDIMENSION High = 0;
};

ComponentBlocks BlocksOf(jpeg_component_info const& component, IMcu iMcu, Crop part)
{
    auto const hSamp = static_cast<JDIMENSION>(component.h_samp_factor);
    auto const vSamp = static_cast<JDIMENSION>(component.v_samp_factor);
    return { part.Left / iMcu.Width * hSamp, part.Top / iMcu.Height * vSamp, CeilDiv(part.Width, iMcu.Width) * hSamp,
        CeilDiv(part.Height, iMcu.Height) * vSamp };
}

// Copies the crop's blocks of every component from the source's arrays into
// the new file's; refuses, as the library refuses, blocks the new file
// cannot hold.
void CopyBlocks(jpeg_decompress_struct& source, jvirt_barray_ptr const* from, jpeg_compress_struct& target,
    jvirt_barray_ptr const* to, Crop part)
{
    IMcu const iMcu = IMcuOf(source);
    for (int ci = 0; ci < source.num_components; ++ci) {
        ComponentBlocks const blocks = BlocksOf(source.comp_info[ci], iMcu, part);
        for (JDIMENSION row = 0; row < blocks.High; ++row) {
            JBLOCKARRAY const targetRow = (*target.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&target), to[ci], row, 1, TRUE);
            JBLOCKARRAY const sourceRow = (*source.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&source), from[ci], blocks.Top + row, 1, FALSE);
            std::memcpy(targetRow[0], sourceRow[0] + blocks.Left, blocks.Wide * sizeof(JBLOCK));
            if (!std::all_of(targetRow[0], targetRow[0] + blocks.Wide, FitsBaselineCoding))
                ERREXIT(&target, JERR_BAD_DCT_COEF);
        }
    }
}

// Writes the crop of the source's coefficients as a baseline file into the
// job's output; the job says whether the library refused.
void TranscodeGuarded(TranscodeJob& job)
{
    jpeg_decompress_struct& source = job.Source->Cinfo;
    jpeg_error_mgr* const idleErrors = source.err;
    jpeg_compress_struct target;
    JpegJump errors;
    target.err = JumpOnJpegError(errors);
    source.err = target.err;
    if (setjmp(errors.Return) != 0) {
        jpeg_destroy_compress(&target);
        source.err = idleErrors;
        job.Failed = true;
        return;
    }
    jpeg_create_compress(&target);
    job.Written.Library.init_destination = StartOutput;
    job.Written.Library.empty_output_buffer = ContinueOutput;
    job.Written.Library.term_destination = EndOutput;
    target.dest = &job.Written.Library;
    jpeg_copy_critical_parameters(&source, &target);
    target.image_width = job.Part.Width;
    target.image_height = job.Part.Height;
    // Whole iMCUs of blocks for each component, as the library stores them.
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> arrays {};
    for (int ci = 0; ci < target.num_components; ++ci) {
        ComponentBlocks const blocks = BlocksOf(source.comp_info[ci], IMcuOf(source), job.Part);
        arrays[ci] = (*target.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&target), JPOOL_IMAGE, FALSE,
            blocks.Wide, blocks.High, static_cast<JDIMENSION>(source.comp_info[ci].v_samp_factor));
    }
    jpeg_write_coefficients(&target, arrays.data());
    if (job.Source->Orientation != 1) {
        std::array<JOCTET, 32> const exif = ExifBlockOf(job.Source->Orientation);
        jpeg_write_marker(&target, ExifMarker, exif.data(), exif.size());
    }
    CopyBlocks(source, job.Source->Coefficients, target, arrays.data(), job.Part);
    jpeg_finish_compress(&target);
    jpeg_destroy_compress(&target);
    source.err = idleErrors;
}

// The crop of the source as a file of its own; empty when the library
// refused to write it.
QByteArray Transcode(OpenJpegDecompressor& source, Crop part)
{
    TranscodeJob job;
    job.Source = &source;
    job.Part = part;
    TranscodeGuarded(job);
    QByteArray file;
    if (!job.Failed)
        file = QByteArray(reinterpret_cast<char const*>(job.Written.Bytes), static_cast<qsizetype>(job.Written.Size));
    std::free(job.Written.Bytes);
    return file;
}

// The stored part a region of `width` x `height` of the upright picture is
// decoded from, with a margin of one iMCU on each side inside the picture:
// the pixels next to a file's edge are upsampled from that edge, so the
// margin keeps the crop's own edges from changing the region's pixels. A
// quantized picture is dithered from its first row across its whole width,
// so its crop starts there.
Crop CropFor(jpeg_decompress_struct const& cinfo, int orientation, int32_t width, int32_t height)
{
    bool const swapped = UprightRows::SwapsSides(orientation);
    JDIMENSION const uprightWidth = swapped ? cinfo.image_height : cinfo.image_width;
    JDIMENSION const uprightHeight = swapped ? cinfo.image_width : cinfo.image_height;
    UprightRows::StoredRect const wanted = UprightRows::TopLeftSource(orientation, cinfo.image_width, cinfo.image_height,
        std::min(static_cast<JDIMENSION>(std::max(width, 0)), uprightWidth), std::min(static_cast<JDIMENSION>(std::max(height, 0)), uprightHeight));
    IMcu const iMcu = IMcuOf(cinfo);
    JDIMENSION const bottom = std::min(RoundUp(wanted.Top + wanted.Height, iMcu.Height) + iMcu.Height, cinfo.image_height);
    if (cinfo.quantize_colors)
        return { 0, 0, cinfo.image_width, bottom };
    JDIMENSION const left = wanted.Left / iMcu.Width > 0 ? (wanted.Left / iMcu.Width - 1) * iMcu.Width : 0;
    JDIMENSION const top = wanted.Top / iMcu.Height > 0 ? (wanted.Top / iMcu.Height - 1) * iMcu.Height : 0;
    JDIMENSION const right = std::min(RoundUp(wanted.Left + wanted.Width, iMcu.Width) + iMcu.Width, cinfo.image_width);
    return { left, top, right - left, bottom - top };
}

}

JpegCoefficients::JpegCoefficients(std::unique_ptr<OpenJpegDecompressor> decompressor, QByteArray data, TJPEGPixelFormat pixelFormat)
    : m_decompressor(std::move(decompressor))
    , m_data(std::move(data))
    , m_pixelFormat(pixelFormat)
{
}

JpegCoefficients::~JpegCoefficients() = default;

QImage JpegCoefficients::Region(int32_t width, int32_t height) const
{
    jpeg_decompress_struct const& cinfo = m_decompressor->Cinfo;
    QByteArray const part = Transcode(*m_decompressor, CropFor(cinfo, m_decompressor->Orientation, width, height));
    return DecodeJpegRegion(ByteSpan(part.isEmpty() ? m_data : part), m_pixelFormat, width, height);
}

QImage JpegCoefficients::Covering(int32_t width, int32_t height) const
{
    jpeg_decompress_struct const& cinfo = m_decompressor->Cinfo;
    QByteArray const whole = Transcode(*m_decompressor, { 0, 0, cinfo.image_width, cinfo.image_height });
    return DecodeJpegCovering(ByteSpan(whole.isEmpty() ? m_data : whole), m_pixelFormat, width, height);
}
