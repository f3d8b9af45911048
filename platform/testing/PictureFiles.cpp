// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

// Joins the name to the directory without touching the disk, so the path need not exist yet; the
// makers rely on this to name what they are about to create.
std::string PictureDir::Path(std::string const& name) const
{
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

// Opening with WriteOnly empties an existing file of that name, so a second Write replaces the
// first. A failed open and a short write both throw. The QFile closes as it leaves scope, so a
// caller can open the returned path at once.
std::string PictureDir::Write(std::string const& name, QByteArray const& bytes) const
{
    std::string const path = Path(name);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path);
    return path;
}

namespace {

// Turns the result of a system call into an exception, so a test whose file could not be set up
// stops there instead of running a loader on the wrong thing.
void Require(bool done, std::string const& what, std::string const& path)
{
    if (!done)
        throw std::runtime_error("cannot make test " + what + " " + path);
}

}

// Leaves the path absent, for a loader that has to cope with a missing file.
PictureDir::Maker PictureDir::Nothing()
{
    return [](PictureDir const&, std::string const&) { };
}

// The bytes move into the returned function, which then owns them: a maker can be stored, run long
// after this call, and run more than once.
PictureDir::Maker PictureDir::Holding(QByteArray bytes)
{
    return [bytes = std::move(bytes)](PictureDir const& dir, std::string const& name) { dir.Write(name, bytes); };
}

PictureDir::Maker PictureDir::Stretched(QByteArray bytes, qint64 size)
{
    return [bytes = std::move(bytes), size](PictureDir const& dir, std::string const& name) {
        std::string const path = dir.Write(name, bytes);
        // truncate sets the length exactly, so `size` has to be at least the number of bytes
        // written; a smaller one would cut them off.
        Require(::truncate(path.c_str(), size) == 0, "sparse file", path);
    };
}

PictureDir::Maker PictureDir::Unreadable(QByteArray bytes)
{
    return [bytes = std::move(bytes)](PictureDir const& dir, std::string const& name) {
        // The file is written first and loses its permissions afterwards, since an ordinary user
        // could not open it for writing once its mode is 0.
        std::string const path = dir.Write(name, bytes);
        Require(::chmod(path.c_str(), 0) == 0, "unreadable file", path);
    };
}

PictureDir::Maker PictureDir::Directory()
{
    return [](PictureDir const& dir, std::string const& name) {
        Require(::mkdir(dir.Path(name).c_str(), 0755) == 0, "directory", dir.Path(name));
    };
}

// Opening a FIFO for reading in the ordinary blocking way waits until some process opens it for
// writing, so a loader that opens the path without checking what it is would hang here.
PictureDir::Maker PictureDir::FifoWithoutWriter()
{
    return [](PictureDir const& dir, std::string const& name) {
        Require(::mkfifo(dir.Path(name).c_str(), 0644) == 0, "FIFO", dir.Path(name));
    };
}

// The target is stored as given and need not exist, so this can also make a dangling link. A
// relative target is resolved from the directory that holds the link, not from the working
// directory.
PictureDir::Maker PictureDir::LinkTo(std::string target)
{
    return [target = std::move(target)](PictureDir const& dir, std::string const& name) {
        Require(::symlink(target.c_str(), dir.Path(name).c_str()) == 0, "link", dir.Path(name));
    };
}

namespace {

// Bitmap and icon files store their numbers little-endian, so the bytes are put in that order
// whatever the host uses: 0x1234 becomes 34 12.
void Append16(QByteArray& bytes, quint16 value)
{
    char data[2];
    qToLittleEndian(value, data);
    bytes.append(data, 2);
}

void Append32(QByteArray& bytes, quint32 value)
{
    char data[4];
    qToLittleEndian(value, data);
    bytes.append(data, 4);
}

// The file header and the 40 bytes every Windows info header starts with,
// for rows that start at `pixelsAt`.
QByteArray BitmapHeaders(quint32 pixelsAt, int headerSize, int width, int height, int bitCount, int compression,
    qsizetype pixelBytes, qsizetype coloursUsed)
{
    QByteArray file("BM");
    // The size of the whole file: everything before the rows plus the rows themselves.
    Append32(file, pixelsAt + static_cast<quint32>(pixelBytes));
    Append32(file, 0);
    Append32(file, pixelsAt);
    Append32(file, static_cast<quint32>(headerSize));
    Append32(file, static_cast<quint32>(width));
    // A negative height keeps its bit pattern through the cast, which is how a bitmap marks rows
    // stored top-down.
    Append32(file, static_cast<quint32>(height));
    Append16(file, 1);
    Append16(file, static_cast<quint16>(bitCount));
    Append32(file, static_cast<quint32>(compression));
    Append32(file, static_cast<quint32>(pixelBytes));
    Append32(file, 2835);
    Append32(file, 2835);
    Append32(file, static_cast<quint32>(coloursUsed));
    Append32(file, 0);
    return file;
}

}

QByteArray BitmapFile(int width, int height, int bitCount, int compression, QList<QRgb> const& palette,
    QByteArray const& pixels)
{
    // The rows follow the 14-byte file header, the 40-byte info header and 4 bytes for each
    // palette entry: with 2 colours they start at 14 + 40 + 8 = 62.
    quint32 const pixelsAt = 14 + 40 + 4 * static_cast<quint32>(palette.size());
    QByteArray file = BitmapHeaders(pixelsAt, 40, width, height, bitCount, compression, pixels.size(), palette.size());
    // qRgb sets the alpha byte to 255; masking it off is what leaves the fourth byte of the entry
    // zero.
    for (QRgb colour : palette)
        Append32(file, colour & 0xFFFFFF); // blue, green, red, then a zero byte
    return file + pixels;
}

QByteArray BitFieldBitmapFile(int width, int height, int bitCount, int headerSize, int compression,
    std::array<quint32, 4> const& masks, QByteArray const& pixels)
{
    // A header above 40 bytes holds four masks whatever the compression, so they count as part of
    // headerSize and add nothing to pixelsAt. With 40 bytes and compression 3, the rows start at
    // 14 + 40 + 12 = 66. With 108 bytes they start at 122; headers and masks fill 70, and the
    // zeros appended below make up the other 52.
    int const maskCount = headerSize > 40 ? 4 : compression == 3 ? 3 : compression == 6 ? 4 : 0;
    auto const pixelsAt = static_cast<quint32>(14 + headerSize + (headerSize > 40 ? 0 : 4 * maskCount));
    QByteArray file = BitmapHeaders(pixelsAt, headerSize, width, height, bitCount, compression, pixels.size(), 0);
    for (int i = 0; i < maskCount; ++i)
        Append32(file, masks[static_cast<std::size_t>(i)]);
    // The rest of a larger header: colour space, end points, gamma and the
    // profile fields, all left zero.
    file.append(static_cast<qsizetype>(pixelsAt) - file.size(), '\0');
    return file + pixels;
}

QByteArray OldBitmapFile(int width, int height, int bitCount, QList<QRgb> const& palette, QByteArray const& pixels)
{
    // Palette entries take 3 bytes here, with no fourth byte, so 2 colours put the rows at 14 + 12
    // + 6 = 32. Width and height are 16-bit fields in this header, and larger values would be cut.
    auto const pixelsAt = static_cast<quint32>(14 + 12 + 3 * palette.size());
    QByteArray file("BM");
    Append32(file, pixelsAt + static_cast<quint32>(pixels.size()));
    Append32(file, 0);
    Append32(file, pixelsAt);
    Append32(file, 12);
    Append16(file, static_cast<quint16>(width));
    Append16(file, static_cast<quint16>(height));
    Append16(file, 1);
    Append16(file, static_cast<quint16>(bitCount));
    for (QRgb colour : palette) {
        file.append(static_cast<char>(qBlue(colour)));
        file.append(static_cast<char>(qGreen(colour)));
        file.append(static_cast<char>(qRed(colour)));
    }
    return file + pixels;
}

QByteArray TrueColourIconFile(QImage const& colours, std::function<bool(int x, int y)> const& clear)
{
    int const width = colours.width(), height = colours.height();
    QByteArray rows;
    // Both the colours and the mask are stored from the bottom row up, so both loops run y
    // downwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            QRgb const pixel = colours.pixel(x, y);
            rows.append(static_cast<char>(qBlue(pixel)));
            rows.append(static_cast<char>(qGreen(pixel)));
            rows.append(static_cast<char>(qRed(pixel)));
        }
        // Earlier rows already end on a multiple of 4, so the total size gives this row's padding:
        // 5 pixels make 15 bytes and get 1 zero. The outer remainder turns a padding of 4 into 0.
        rows.append((4 - rows.size() % 4) % 4, '\0');
    }
    for (int y = height - 1; y >= 0; --y) {
        // One bit per pixel, rounded up to whole 32-bit units: a width of 33 takes 8 bytes. The
        // leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
        QByteArray maskRow((width + 31) / 32 * 4, '\0');
        for (int x = 0; x < width; ++x) {
            if (clear(x, y))
                maskRow[x / 8] = static_cast<char>(maskRow[x / 8] | (0x80 >> (x % 8)));
        }
        rows += maskRow;
    }

    QByteArray file;
    Append16(file, 0);
    Append16(file, 1); // an icon
    Append16(file, 1); // of one image
    // Each side has a single byte here. 256 wraps to 0, which the icon format reads as 256; larger
    // sides do not fit.
    file.append(static_cast<char>(width));
    file.append(static_cast<char>(height));
    Append16(file, 0); // no colour table, a reserved byte
    Append16(file, 1); // planes
    Append16(file, 24);
    Append32(file, static_cast<quint32>(40 + rows.size()));
    Append32(file, 6 + 16); // the image follows its directory entry
    // The info header counts the mask's rows in its height.
    QByteArray const header = BitmapHeaders(0, 40, width, 2 * height, 24, 0, rows.size(), 0);
    // An icon's image has no bitmap file header, so its 14 bytes are dropped, and with them the
    // pixelsAt of 0 passed above. This is also why the directory entry counts 40 bytes plus the
    // rows.
    return file + header.mid(14) + rows;
}

QByteArray QtPictureFile(QImage const& image, char const* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named outright because a buffer has no file name whose suffix could tell it.
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw std::runtime_error(std::string("Qt could not write the test picture as ") + format);
    return bytes;
}

// Red and green hold the low 8 bits of x and y, and blue holds the next 4 bits of each: (300, 513)
// gives red 44, green 1 and blue 16 + 2 = 18. From 4096 on, colours would repeat or the two halves
// of blue would run into each other.
QRgb CoordinateColour(int x, int y)
{
    return qRgb(x % 256, y % 256, x / 256 * 16 + y / 256);
}

QImage CoordinatePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores one QRgb per pixel, which is what lets a row be written through this
        // pointer.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = CoordinateColour(x, y);
    }
    return image;
}
