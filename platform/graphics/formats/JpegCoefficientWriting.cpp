// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/JpegCoefficientWriting.h"

#include "platform/graphics/formats/ExifOrientation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

constexpr std::size_t FirstOutputBytes = std::size_t { 64 } * 1024;

JpegOutput& OutputOf(j_compress_ptr cinfo)
{
    return *reinterpret_cast<JpegOutput*>(cinfo->dest);
}

// Makes the buffer `capacity` bytes long, the written bytes kept, and lets
// the library write into the rest.
void GrowOutput(j_compress_ptr cinfo, std::size_t capacity)
{
    JpegOutput& output = OutputOf(cinfo);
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
    JpegOutput& output = OutputOf(cinfo);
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

// A component's share of the blocks: where they start in the source's arrays
// and how many there are, in whole iMCUs, as the library stores them.
struct ComponentBlocks {
    JDIMENSION Left = 0;
    JDIMENSION Top = 0;
    JDIMENSION Wide = 0;
    JDIMENSION High = 0;
};

ComponentBlocks BlocksOf(jpeg_decompress_struct const& source, int ci, JpegCornerBlocks part)
{
    jpeg_component_info const& component = source.comp_info[ci];
    auto const iMcuWidth = static_cast<JDIMENSION>(source.max_h_samp_factor * DCTSIZE);
    auto const iMcuHeight = static_cast<JDIMENSION>(source.max_v_samp_factor * DCTSIZE);
    auto const hSamp = static_cast<JDIMENSION>(component.h_samp_factor);
    auto const vSamp = static_cast<JDIMENSION>(component.v_samp_factor);
    return { part.Left / iMcuWidth * hSamp, part.Top / iMcuHeight * vSamp, CeilDiv(part.Width(), iMcuWidth) * hSamp,
        CeilDiv(part.Height(), iMcuHeight) * vSamp };
}

// Calls `visit(ci, row, blocks)` for each row of the part's blocks of every
// component, `blocks` being that row of the part in the source's arrays.
template <typename Visit>
void ForEachBlockRow(jpeg_decompress_struct& source, jvirt_barray_ptr const* from, JpegCornerBlocks part, Visit visit)
{
    for (int ci = 0; ci < source.num_components; ++ci) {
        ComponentBlocks const blocks = BlocksOf(source, ci, part);
        for (JDIMENSION row = 0; row < blocks.High; ++row) {
            JBLOCKARRAY const sourceRow = (*source.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&source), from[ci], blocks.Top + row, 1, FALSE);
            visit(ci, row, std::span<JBLOCK const>(sourceRow[0] + blocks.Left, blocks.Wide));
        }
    }
}

// Refuses, as the library refuses, a part whose blocks the new file cannot
// hold.
void CheckBlocks(jpeg_decompress_struct& source, jvirt_barray_ptr const* from, JpegCornerBlocks part)
{
    ForEachBlockRow(source, from, part, [&](int, JDIMENSION, std::span<JBLOCK const> blocks) {
        if (!std::all_of(blocks.begin(), blocks.end(), FitsBaselineCoding))
            ERREXIT(&source, JERR_BAD_DCT_COEF);
    });
}

// Copies the part's blocks of every component from the source's arrays into
// the new file's.
void CopyBlocks(jpeg_decompress_struct& source, jvirt_barray_ptr const* from, jpeg_compress_struct& target,
    jvirt_barray_ptr const* to, JpegCornerBlocks part)
{
    ForEachBlockRow(source, from, part, [&](int ci, JDIMENSION row, std::span<JBLOCK const> blocks) {
        JBLOCKARRAY const targetRow = (*target.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&target), to[ci], row, 1, TRUE);
        std::memcpy(targetRow[0], blocks.data(), blocks.size_bytes());
    });
}

}

void WriteKeptCoefficients(jpeg_decompress_struct& source, jvirt_barray_ptr const* coefficients, int orientation,
    JpegCornerBlocks blocks, JpegCoefficientWriting& writing)
{
    writing.Underway = true;
    jpeg_compress_struct& target = writing.Writer;
    target.err = source.err;
    jpeg_create_compress(&target);
    JpegOutput& file = writing.File;
    file.Library.init_destination = StartOutput;
    file.Library.empty_output_buffer = ContinueOutput;
    file.Library.term_destination = EndOutput;
    target.dest = &file.Library;
    jpeg_copy_critical_parameters(&source, &target);
    target.image_width = blocks.Width();
    target.image_height = blocks.Height();
    CheckBlocks(source, coefficients, blocks);
    // Blocks from the picture's top left are written from the source's own
    // arrays, as a cropping transcoder writes them: the encoder reads no
    // block beyond the part's width and height, and no copy is made.
    // Others are copied into whole iMCUs of blocks of the new file's own.
    bool const inPlace = blocks.Left == 0 && blocks.Top == 0;
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> arrays {};
    for (int ci = 0; ci < target.num_components; ++ci) {
        ComponentBlocks const part = BlocksOf(source, ci, blocks);
        arrays[ci] = inPlace ? coefficients[ci]
                             : (*target.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&target), JPOOL_IMAGE, FALSE,
                                 part.Wide, part.High, static_cast<JDIMENSION>(source.comp_info[ci].v_samp_factor));
    }
    jpeg_write_coefficients(&target, arrays.data());
    if (orientation != 1) {
        std::array<JOCTET, 32> const exif = ExifBlockOf(orientation);
        jpeg_write_marker(&target, ExifJpegMarker, exif.data(), exif.size());
    }
    if (!inPlace)
        CopyBlocks(source, coefficients, target, arrays.data(), blocks);
    jpeg_finish_compress(&target);
    jpeg_destroy_compress(&target);
    writing.Underway = false;
    writing.Written = true;
}
