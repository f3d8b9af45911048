// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzSupport.h"

#include "platform/graphics/Exception.h"
#include "platform/graphics/formats/BitmapHeader.h"
#include "platform/graphics/formats/JpegDecoding.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What libjpeg-turbo's own fuzzers allow.
constexpr int64_t FuzzPixelCap = int64_t { 1 } << 20;

// The size is checked first, so an empty or one-byte input is never indexed.
bool IsJpeg(std::span<uint8_t const> data)
{
    return data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

// The product is taken in 64 bits: 65500 x 65500 is 4290250000, more than an int holds. Where no
// reader finds a size the answer is 0, which IsTooLargeToFuzz lets through.
int64_t ClaimedPixels(std::span<uint8_t const> data)
{
    if (IsJpeg(data)) {
        try {
            JpegHeader const header = ReadJpegHeader(data);
            return int64_t { header.Width } * header.Height;
        } catch (Exception const&) {
            // Counts as small, so the target still runs and meets the failure itself.
            return 0;
        }
    }
    // Borrows the input without copying it, so `bytes` and the buffer over it may not outlive
    // `data`.
    QByteArray const bytes = QByteArray::fromRawData(reinterpret_cast<char const*>(data.data()), static_cast<qsizetype>(data.size()));
    // Bitmaps are sized by the program's own header reader, which accepts
    // some headers Qt's reader refuses (a plane count other than 1).
    if (std::optional<BitmapHeader> const header = ReadBitmapHeader(bytes.left(BitmapHeader::MostBytes)))
        return header->Width * header->Height;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize const size = reader.size();
    return size.isValid() ? int64_t { size.width() } * size.height() : 0;
}

}

void Require(bool kept, char const* promise)
{
    if (kept)
        return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

bool SamePixels(QImage const& one, QImage const& other)
{
    if (one.size() != other.size() || one.format() != other.format() || one.colorTable() != other.colorTable())
        return false;
    // Rounded up to whole bytes: 10 pixels of one bit make (10 + 7) / 8 = 2 bytes, while the row
    // takes 4 in memory; the other 2 are not compared.
    auto const rowBytes = static_cast<std::size_t>((int64_t { one.width() } * one.depth() + 7) / 8);
    for (int y = 0; y < one.height(); ++y) {
        if (std::memcmp(one.constScanLine(y), other.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

void ScribbleFreedMemory(std::size_t bytes)
{
    // Blocks of every size up to the one asked for, so the allocator's lists
    // of small blocks hold the pattern too.
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    // For 4096 the sizes run 16, 24, 36, 54 and on to 3079, 9213 bytes together; for 0 no block is
    // made. All blocks stay alive until the return, so no two share memory.
    for (std::size_t size = 16; size < bytes + 16; size += size / 2) {
        blocks.emplace_back(new unsigned char[size]);
        std::memset(blocks.back().get(), 0xA5, size);
        // Keeps the compiler from dropping stores to memory that is freed unread.
        __asm__ __volatile__("" : : "r"(blocks.back().get()) : "memory");
    }
}

bool IsTooLargeToFuzz(std::span<uint8_t const> data)
{
    int64_t const pixels = ClaimedPixels(data);
    // A picture of 1024 x 1024 is exactly at the cap and still runs.
    return pixels > FuzzPixelCap && pixels <= MaxPicturePixels;
}

// m_file is built from m_dir, so m_dir must stay declared before it.
ScratchPicture::ScratchPicture()
    : m_file(m_dir.filePath("content").toStdString())
{
    Require(m_dir.isValid(), "a scratch directory can be made");
    // Makes the file, so the links below lead somewhere before the first input is written.
    Write({});
    for (char const* extension : { "", "jpg", "jpeg", "bmp", "ico", "wmf", "emf" })
        Require(::symlink(m_file.c_str(), Path(extension).c_str()) == 0, "the scratch file's names can be made");
}

void ScratchPicture::Write(std::span<uint8_t const> data) const
{
    // Truncating keeps the same file behind the links and drops the tail of a longer earlier
    // input.
    int const descriptor = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(descriptor >= 0, "the scratch file can be written");
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than it was given, so the loop goes on from `done`. Empty
        // input skips it and leaves an empty file.
        ssize_t const written = ::write(descriptor, data.data() + done, data.size() - done);
        Require(written > 0, "the scratch file can be written");
        done += static_cast<std::size_t>(written);
    }
    ::close(descriptor);
}

std::string ScratchPicture::Path(std::string const& extension) const
{
    // Only builds the name; the links themselves are made in the constructor, for its list of
    // extensions alone.
    return m_dir.filePath(QString::fromStdString(extension.empty() ? "picture" : "picture." + extension)).toStdString();
}
