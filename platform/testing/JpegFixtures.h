// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// The kinds of JPEG file the tests encode for themselves with libjpeg.
enum class JpegKind {
    Baseline,
    Progressive,
    Grayscale,
    AdobeCmyk, // inverted inks with an Adobe marker, as print tools write them
    Ycck,      // the same inks stored as YCCK
    MarkerlessCmyk, // the same inks without the Adobe marker, as many tools write them
};

// `picture` (any format) compressed at quality 95 as a file of `kind`. The CMYK
// kinds take all black out of the colours, so decoding them back to RGB gives
// the picture's colours again.
QByteArray EncodeJpeg(QImage const& picture, JpegKind kind);

// How a colour file's data is laid out, beyond its kind.
struct JpegCoding {
    // The brightness plane's sampling factors, the colour planes' being 1 x 1:
    // 1 x 1 is 4:4:4, 2 x 1 4:2:2, 2 x 2 4:2:0 (libjpeg's default), 1 x 2 4:4:0.
    // Only the YCbCr kinds (Baseline, Progressive) take them.
    int LumaHorizontal = 2;
    int LumaVertical = 2;
    bool Arithmetic = false; // arithmetic coding instead of Huffman coding
    int RestartRows = 0;     // a restart marker after every this many MCU rows
    bool Progressive = false; // scans as JpegKind::Progressive has them, for any kind
};
QByteArray EncodeJpeg(QImage const& picture, JpegKind kind, JpegCoding coding);

// The file with its first scan written `times` times over: a progression no
// encoder writes, which the decoder only warns about.
QByteArray WithRepeatedFirstScan(QByteArray const& jpeg, int times);

// The file cut short before its scan `scans` + 1, as a download stopped
// early leaves a progressive file: every coefficient roughly known, some
// still missing their last bits.
QByteArray WithOnlyFirstScans(QByteArray const& jpeg, int scans);

// The file with the size in its frame header replaced.
QByteArray WithDeclaredSize(QByteArray const& jpeg, int width, int height);

// The file without its quantization tables: the header still parses, but
// decoding its pixels fails.
QByteArray WithoutQuantizationTables(QByteArray const& jpeg);

// A progressive file with quantization table 0 redefined between its first
// two scans. The decoder keeps each component's table from the component's
// first scan, so the pixels are the same; the library cannot write such a
// file's coefficients again, having only the table as last defined.
QByteArray WithQuantizationTableRedefinedAfterFirstScan(QByteArray const& jpeg);

// How the reference decoder runs libjpeg, by default as the game promises.
struct ReferenceSettings {
    bool AccurateDct = true; // the accurate integer inverse DCT, else the fast one
    bool FancyUpsampling = true;
    bool BlockSmoothing = true;
};

// A colour `jpeg` decoded by libjpeg itself at full size into 24-bit RGB,
// with `settings` and the library's defaults for everything else.
QImage ReferenceDecode(QByteArray const& jpeg, ReferenceSettings settings);

// A checksum of the pixels alone, whatever padding ends the rows.
quint64 PixelChecksum(QImage const& image);

// The text a file fails with when libjpeg stops on the message `code` (jerror.h).
inline std::string JpegError(int code)
{
    return "JPEG error #" + std::to_string(code);
}

// How an EXIF entry holds its value: the TIFF type (1 BYTE, 3 SHORT, 4 LONG,
// 6 SBYTE, 8 SSHORT, 9 SLONG; any other is written two bytes a value) and how
// many values it holds.
struct ExifValueLayout {
    uint16_t Type = 3;
    uint32_t Count = 1;
};

// The ways an orientation may be held that count as one SHORT does: every
// integer type, signed or not, one value or several, in the entry or after
// the directory.
struct NamedExifLayout {
    char const* Name;
    ExifValueLayout Layout;
};
extern std::vector<NamedExifLayout> const OrientationLayouts;

// The body of an APP1 marker holding an EXIF block whose first directory has
// an image-width entry, then the orientation tag with `layout`, every value
// `orientation` (a negative one in two's complement), in big-endian ("MM") or
// little-endian ("II") byte order.
// Values of more than four bytes in all follow the directory.
QByteArray ExifBlock(int orientation, bool bigEndian, ExifValueLayout layout = {});

// The file with an APP1 marker of `body` right after its start-of-image marker.
QByteArray WithApp1(QByteArray const& jpeg, QByteArray const& body);
