// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/JpegFloor.h"

#include "platform/graphics/formats/JpegGuard.h"

#include <array>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Where the compressed data comes from: memory, or a file read as it is
// decoded.
struct Source {
    std::span<unsigned char const> Data;
    // When this is null, Decode reads from Data instead.
    std::FILE* File = nullptr;
};

// Decodes into one whole-image buffer, or with `streaming` into one row
// used over and over.
void Decode(jpeg_decompress_struct& cinfo, Source source, bool streaming)
{
    if (source.File != nullptr)
        jpeg_stdio_src(&cinfo, source.File);
    else
        jpeg_mem_src(&cinfo, source.Data.data(), source.Data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.do_block_smoothing = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    // These settings must come after jpeg_read_header, which resets them to defaults, and before
    // jpeg_start_decompress, which fixes them. Gray pictures come out as palette indexes, one byte
    // per pixel.
    if (cinfo.out_color_space == JCS_GRAYSCALE) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 236;
    }
    jpeg_start_decompress(&cinfo);
    // The buffer comes from the library's own allocator, so an error releases it too.
    std::size_t const stride = std::size_t { cinfo.output_width } * cinfo.output_components;
    std::size_t const bufferRows = streaming ? 1 : cinfo.output_height;
    auto* const pixels = static_cast<JSAMPLE*>((*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride * bufferRows));
    std::array<JSAMPROW, 16> rows {};
    while (cinfo.output_scanline < cinfo.output_height) {
        if (streaming) {
            // jpeg_read_scanlines advances output_scanline itself, so the loop ends although the
            // same row is overwritten each time.
            JSAMPROW row = pixels;
            jpeg_read_scanlines(&cinfo, &row, 1);
            continue;
        }
        // Asks for at most 16 rows and never past the last: with 8 rows left, count is 8. The
        // library may deliver fewer than asked, so the row pointers are rebuilt from
        // output_scanline on each pass.
        JDIMENSION const count = std::min<JDIMENSION>(rows.size(), cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows.data(), count);
    }
    jpeg_finish_decompress(&cinfo);
}

bool Run(Source source, bool streaming)
{
    jpeg_decompress_struct cinfo;
    JpegGuard guard;
    cinfo.err = JpegErrors(guard);
    // A library error jumps back here with a nonzero value, abandoning Decode midway. Locals there
    // must therefore need no destructor, and this must be set before the first library call.
    if (setjmp(guard.Return) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    Decode(cinfo, source, streaming);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}

bool DecodeJpegBare(std::span<unsigned char const> data)
{
    return Run({ data }, false);
}

bool StreamJpegFile(std::string const& fileName)
{
    std::FILE* const file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool const decoded = Run({ {}, file }, true);
    // Run returns normally even after a decoding error, so the file is closed either way.
    std::fclose(file);
    return decoded;
}
