// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include <jpeglib.h>

// A decompressor left open after it decoded a progressive file, so that the
// file's coefficients stay in its memory. Only the JPEG decoding code uses
// it: each of its calls into the library points Cinfo.err at an error
// manager of its own for as long as the call lasts.
struct OpenJpegDecompressor {
    OpenJpegDecompressor() = default;
    OpenJpegDecompressor(OpenJpegDecompressor const&) = delete;
    OpenJpegDecompressor& operator=(OpenJpegDecompressor const&) = delete;
    ~OpenJpegDecompressor()
    {
        if (m_open)
            jpeg_destroy_decompress(&Cinfo);
    }

    // Called by the decode that leaves Cinfo open: from here on it belongs to
    // this object, and nothing it pointed at during the decode is used.
    void Release()
    {
        Cinfo.err = jpeg_std_error(&m_idleErrors);
        Cinfo.progress = nullptr;
        m_open = true;
    }

    jpeg_decompress_struct Cinfo {};
    jvirt_barray_ptr* Coefficients = nullptr; // one array of blocks for each component
    int Orientation = 1;                      // the file's EXIF orientation

private:
    // Between calls: freeing the decompressor's memory reports nothing.
    jpeg_error_mgr m_idleErrors {};
    bool m_open = false;
};
