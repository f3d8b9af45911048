// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/JpegFixtures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

// Builds one scanline in the component order that EncodeJpeg declares to libjpeg for `kind`: three
// samples a pixel for RGB, one for gray, four for CMYK. The two must agree, or libjpeg would read
// the row with the wrong stride.
std::vector<JSAMPLE> Row(QImage const& picture, int y, JpegKind kind)
{
    std::vector<JSAMPLE> row;
    for (int x = 0; x < picture.width(); ++x) {
        QRgb const pixel = picture.pixel(x, y);
        int const r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        switch (kind) {
        case JpegKind::Baseline:
        case JpegKind::Progressive:
            row.insert(row.end(), { JSAMPLE(r), JSAMPLE(g), JSAMPLE(b) });
            break;
        case JpegKind::Grayscale:
            row.push_back(JSAMPLE(qGray(pixel)));
            break;
        case JpegKind::AdobeCmyk:
        case JpegKind::Ycck:
        case JpegKind::MarkerlessCmyk: {
            // Inverted inks: each colour scaled up to full brightness, the black
            // ink holding the brightness.
            int const brightest = std::max({ r, g, b });
            // Pixel (200, 100, 50) has brightest 200 and gives inks 255, 127, 63 and 200; ink
            // times black over 255 returns about the same colour. Black has no brightest channel
            // to divide by, so its inks are 255 and its black value is 0.
            auto const ink = [brightest](int channel) { return brightest == 0 ? 255 : channel * 255 / brightest; };
            int const inks[4] = { ink(r), ink(g), ink(b), brightest };
            for (int value : inks)
                row.push_back(JSAMPLE(value));
            break;
        }
        }
    }
    return row;
}

// Where the entropy-coded data starting at `at` ends: at the next marker, as
// stuffed bytes (0xFF 0x00) and restart markers belong to the data.
qsizetype EntropyDataEnd(QByteArray const& jpeg, qsizetype at)
{
    // Stops one byte early because a marker takes two; with no marker left, the data runs to the
    // end of the file.
    for (qsizetype i = at; i + 1 < jpeg.size(); ++i) {
        auto const next = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7))
            return i;
    }
    return jpeg.size();
}

// Appends `value` in `bytes` bytes, most significant first when `bigEndian`.
void AppendNumber(QByteArray& to, uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        // For 0x0112 in two bytes, big-endian shifts by 8 and then 0, giving 01 12; little-endian
        // shifts by 0 and then 8, giving 12 01.
        int const shift = 8 * (bigEndian ? bytes - 1 - i : i);
        to += char((value >> shift) & 0xFF);
    }
}

qsizetype MarkerAt(QByteArray const& jpeg, unsigned char marker)
{
    // Finds the first place where 0xFF is followed by `marker`, searching bytes rather than
    // walking the segments.
    qsizetype const at = jpeg.indexOf(QByteArray { "\xFF" } + char(marker));
    if (at < 0)
        throw std::runtime_error("marker not found in the test JPEG");
    return at;
}

}

// Test fixtures come from known-good pictures, so the library's default error
// handling (reporting and exiting) is enough here.
QByteArray EncodeJpeg(QImage const& picture, JpegKind kind)
{
    return EncodeJpeg(picture, kind, {});
}

QByteArray EncodeJpeg(QImage const& picture, JpegKind kind, JpegCoding coding)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output and may move it as it grows, so `buffer` and `size` are final
    // only after jpeg_finish_compress. The memory is then the caller's to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    bool const cmyk = kind == JpegKind::AdobeCmyk || kind == JpegKind::Ycck || kind == JpegKind::MarkerlessCmyk;
    cinfo.input_components = kind == JpegKind::Grayscale ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = kind == JpegKind::Grayscale ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call, and the settings below
    // come after it or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == JpegKind::Ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    // The scans follow the colour space chosen.
    if (kind == JpegKind::Progressive || coding.Progressive)
        jpeg_simple_progression(&cinfo);
    // Follows the choice of colour space, which turns the Adobe marker on for CMYK.
    if (kind == JpegKind::MarkerlessCmyk)
        cinfo.write_Adobe_marker = FALSE;
    // Component 0 is the brightness plane for these kinds; the others keep libjpeg's own sampling.
    if (kind == JpegKind::Baseline || kind == JpegKind::Progressive) {
        cinfo.comp_info[0].h_samp_factor = coding.LumaHorizontal;
        cinfo.comp_info[0].v_samp_factor = coding.LumaVertical;
    }
    cinfo.arith_code = coding.Arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = coding.RestartRows;

    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<JSAMPLE> row = Row(picture, y, kind);
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies the bytes, so the buffer can be freed next.
    QByteArray file(reinterpret_cast<char const*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return file;
}

QByteArray WithRepeatedFirstScan(QByteArray const& jpeg, int times)
{
    qsizetype const start = MarkerAt(jpeg, 0xDA);
    // The length counts its own two bytes but not the marker. A scan header of three components
    // has length 12, so its data starts at start + 14.
    auto const headerLength = static_cast<unsigned char>(jpeg[start + 2]) << 8 | static_cast<unsigned char>(jpeg[start + 3]);
    qsizetype const end = EntropyDataEnd(jpeg, start + 2 + headerLength);
    QByteArray const scan = jpeg.mid(start, end - start);
    QByteArray result = jpeg.left(end);
    // Counts from 1 because `result` already holds the scan once: `times` 3 appends two copies.
    for (int i = 1; i < times; ++i)
        result += scan;
    return result + jpeg.mid(end);
}

QByteArray WithOnlyFirstScans(QByteArray const& jpeg, int scans)
{
    // Inside a scan's data a 0xFF byte is stuffed, so only markers hold 0xFF 0xDA.
    qsizetype at = MarkerAt(jpeg, 0xDA);
    for (int scan = 0; scan < scans; ++scan) {
        // Steps past the marker just found. With `scans` 1 the cut falls at the second scan, so
        // the file needs at least one scan more than are kept, and the result has no end marker.
        at = jpeg.indexOf("\xFF\xDA", at + 2);
        if (at < 0)
            throw std::runtime_error("the test JPEG has fewer scans than asked for");
    }
    return jpeg.left(at);
}

QByteArray WithDeclaredSize(QByteArray const& jpeg, int width, int height)
{
    // Baseline and progressive frame headers: marker, length, precision, then
    // height and width in big-endian order.
    qsizetype at = jpeg.indexOf("\xFF\xC0");
    if (at < 0)
        at = MarkerAt(jpeg, 0xC2);
    QByteArray result = jpeg;
    // A height of 300 is 0x012C, stored as 01 2C. Each side has two bytes, so it can be at most
    // 65535.
    result[at + 5] = char(height >> 8);
    result[at + 6] = char(height & 0xFF);
    result[at + 7] = char(width >> 8);
    result[at + 8] = char(width & 0xFF);
    return result;
}

QByteArray WithoutQuantizationTables(QByteArray const& jpeg)
{
    QByteArray result = jpeg;
    // Searches from the start again after each removal, since the bytes behind it have moved up.
    for (qsizetype at = result.indexOf("\xFF\xDB"); at >= 0; at = result.indexOf("\xFF\xDB")) {
        auto const length = static_cast<unsigned char>(result[at + 2]) << 8 | static_cast<unsigned char>(result[at + 3]);
        result.remove(at, 2 + length);
    }
    return result;
}

QByteArray WithQuantizationTableRedefinedAfterFirstScan(QByteArray const& jpeg)
{
    // Expects a file with at least two scans, such as a progressive one.
    qsizetype const secondScan = jpeg.indexOf("\xFF\xDA", jpeg.indexOf("\xFF\xDA") + 2);
    // Table 0, 8-bit, every step 1: no table an encoder at quality 95 makes.
    QByteArray table("\xFF\xDB\x00\x43\x00", 5);
    // The declared length 0x43 is 67: two length bytes, one for precision and table number, and
    // these 64 steps.
    table += QByteArray(64, '\x01');
    return jpeg.left(secondScan) + table + jpeg.mid(secondScan);
}

QImage ReferenceDecode(QByteArray const& jpeg, ReferenceSettings settings)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    // A file cut short on purpose warns that it ends early.
    errors.emit_message = [](j_common_ptr, int) { };
    jpeg_create_decompress(&cinfo);
    // The library reads from `jpeg` in place, so its bytes must stay put until decoding ends.
    jpeg_mem_src(&cinfo, reinterpret_cast<unsigned char const*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These settings come after the header is read, which fills in defaults, and before decoding
    // starts, which fixes them.
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = settings.AccurateDct ? JDCT_ISLOW : JDCT_IFAST;
    cinfo.do_fancy_upsampling = settings.FancyUpsampling ? TRUE : FALSE;
    cinfo.do_block_smoothing = settings.BlockSmoothing ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo);
    QImage image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Asks for each row's address because QImage pads rows to four bytes: 151 RGB pixels take
        // 453 bytes in a row of 456.
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

quint64 PixelChecksum(QImage const& image)
{
    // 64-bit FNV-1a over each row's pixel bytes.
    quint64 hash = 14695981039346656037ULL;
    // Counts pixel bytes without the padding, whose content is not defined.
    auto const rowBytes = static_cast<qsizetype>(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        uchar const* const row = image.constScanLine(y);
        for (qsizetype i = 0; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 1099511628211ULL;
    }
    return hash;
}

// The values stay in the entry up to four bytes in all: two SHORTs fit, three SHORTs take six and
// go after the directory.
std::vector<NamedExifLayout> const OrientationLayouts {
    { "one BYTE", { 1, 1 } },
    { "three BYTEs", { 1, 3 } },
    { "one SHORT", { 3, 1 } },
    { "two SHORTs", { 3, 2 } },
    { "three SHORTs, after the directory", { 3, 3 } },
    { "one LONG", { 4, 1 } },
    { "two LONGs, after the directory", { 4, 2 } },
    { "one SBYTE", { 6, 1 } },
    { "five SBYTEs, after the directory", { 6, 5 } },
    { "one SSHORT", { 8, 1 } },
    { "three SSHORTs, after the directory", { 8, 3 } },
    { "one SLONG", { 9, 1 } },
    { "two SLONGs, after the directory", { 9, 2 } },
};

QByteArray ExifBlock(int orientation, bool bigEndian, ExifValueLayout layout)
{
    QByteArray block("Exif\0\0", 6);
    block += bigEndian ? QByteArray("MM") : QByteArray("II");
    auto const number = [&](uint32_t value, int bytes) { AppendNumber(block, value, bytes, bigEndian); };
    number(42, 2);
    number(8, 4); // the first directory follows the header
    number(2, 2); // of two entries
    // Image width, a SHORT held in the entry.
    number(0x0100, 2), number(3, 2), number(1, 4), number(40, 2), number(0, 2);
    // Orientation, its values held in the entry when they fit in four bytes.
    int const width = layout.Type == 1 || layout.Type == 6 ? 1 : layout.Type == 4 || layout.Type == 9 ? 4 : 2;
    QByteArray values;
    for (uint32_t i = 0; i < layout.Count; ++i)
        AppendNumber(values, static_cast<uint32_t>(orientation), width, bigEndian);
    // Offsets count from the byte order mark, not from "Exif": header 8, entry count 2, two
    // entries of 12 and the next-directory offset 4 make 38.
    constexpr uint32_t AfterDirectory = 8 + 2 + 2 * 12 + 4;
    number(0x0112, 2), number(layout.Type, 2), number(layout.Count, 4);
    // Short values are padded behind, in either byte order: one big-endian SHORT 6 becomes 00 06
    // 00 00.
    if (values.size() <= 4)
        block += values.leftJustified(4, '\0');
    else
        number(AfterDirectory, 4);
    number(0, 4); // no next directory
    return values.size() <= 4 ? block : block + values;
}

QByteArray WithApp1(QByteArray const& jpeg, QByteArray const& body)
{
    QByteArray marker("\xFF\xE1", 2);
    // The length counts itself as well as the body and is big-endian whatever order the EXIF block
    // uses. It has 16 bits, so a body can hold at most 65533 bytes.
    AppendNumber(marker, static_cast<uint32_t>(body.size() + 2), 2, true);
    return jpeg.left(2) + marker + body + jpeg.mid(2);
}
