// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <string>

// A fresh directory for the picture files of one test, removed afterwards.
class PictureDir {
public:
    // Writes `bytes` into a file `name` of the directory; returns its path.
    std::string Write(std::string const& name, QByteArray const& bytes) const;
    std::string Path(std::string const& name) const;

    // What a test puts at a path of the directory for a loader to fail on.
    using Maker = std::function<void(PictureDir const&, std::string const& name)>;
    static Maker Nothing();
    static Maker Holding(QByteArray bytes);
    // `bytes`, then a hole up to `size` bytes, which costs no disk.
    static Maker Stretched(QByteArray bytes, qint64 size);
    // `bytes` in a file nobody may read; root reads it all the same.
    static Maker Unreadable(QByteArray bytes);
    static Maker Directory();
    static Maker FifoWithoutWriter();
    static Maker LinkTo(std::string target);

private:
    QTemporaryDir m_dir;
};

// A Windows bitmap file with a 40-byte info header, built byte by byte for the
// depths and compressions Qt's writer does not produce. `pixels` are the rows
// as the file stores them (bottom-up, each padded to 4 bytes) or the RLE data.
QByteArray BitmapFile(int width, int height, int bitCount, int compression, QList<QRgb> const& palette,
    QByteArray const& pixels);

// A bitmap file of 16- or 32-bit pixels split by `masks` (red, green, blue,
// alpha). A 40-byte header is followed by the masks, three of them for
// compression 3 (bit fields) and four for 6 (bit fields with alpha); a 108- or
// 124-byte header holds all four itself. Compression 0 stores no masks apart
// from what a 108- or 124-byte header holds.
QByteArray BitFieldBitmapFile(int width, int height, int bitCount, int headerSize, int compression,
    std::array<quint32, 4> const& masks, QByteArray const& pixels);

// An OS/2 1.x bitmap file: a 12-byte header and a palette of 3-byte entries,
// as many as `palette` holds, then the rows.
QByteArray OldBitmapFile(int width, int height, int bitCount, QList<QRgb> const& palette, QByteArray const& pixels);

// An icon file of one 24-bit bitmap image, which Qt's writer does not produce:
// the pixels of `colours` and an AND mask set where `clear` says the icon is
// clear at (x, y).
QByteArray TrueColourIconFile(QImage const& colours, std::function<bool(int x, int y)> const& clear);

// `image` as Qt's writer stores it in a file of `format` ("bmp", "ico"). For
// bitmaps that is Format_Mono as 1 bit, Indexed8 with at most 16 colours as 4
// bits, other Indexed8 as 8 bits and 32-bit images as 24 bits.
QByteArray QtPictureFile(QImage const& image, char const* format);
inline QByteArray QtBitmapFile(QImage const& image)
{
    return QtPictureFile(image, "bmp");
}

// A picture whose every pixel tells its own coordinates, so a copied region
// shows exactly where it came from (for pictures up to 4096 pixels a side).
QImage CoordinatePicture(int width, int height);
QRgb CoordinateColour(int x, int y);
