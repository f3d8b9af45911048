// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/testing/JpegFixtures.h"
#include "platform/testing/PictureFiles.h"
#include "platform/testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Odd sides, so the last blocks of every row and column are partial.
constexpr QSize PictureSize(389, 261);
// The preview the picture is loaded for, a quarter of its size and less, and
// the screen, which bounds the corner a deal can take.
constexpr QSize Preview(60, 40);
constexpr QSize Screen(250, 170);

// A bitmap in each of its states, and the same picture as the plain path
// gives it: the file decoded whole, as pixels.
struct State {
    std::string Name;
    std::function<TBitmap()> Make;
    QByteArray File; // empty: no JPEG file behind it
};

std::vector<State> States(PictureDir& dir)
{
    QImage const photo = CoordinatePicture(PictureSize.width(), PictureSize.height());
    auto const loaded = [&dir](QByteArray const& file) {
        return [&dir, file] {
            TJPEGImage image;
            image.LoadFromFile(dir.Write("photo.jpg", file));
            TBitmap bitmap;
            image.AssignTo(bitmap, { Preview, Screen });
            return bitmap;
        };
    };
    QByteArray const baseline = EncodeJpeg(photo, JpegKind::Baseline);
    QByteArray const progressive = EncodeJpeg(photo, JpegKind::Progressive);
    QByteArray const refused = WithQuantizationTableRedefinedAfterFirstScan(progressive);
    return {
        { "empty", [] { return TBitmap(); }, {} },
        { "pixels", [baseline] { return TBitmap(DecodeJpeg(ByteSpan(baseline), TJPEGPixelFormat::jf24Bit)); }, baseline },
        { "compressed", loaded(baseline), baseline },
        { "compressed with kept coefficients", loaded(progressive), progressive },
        { "compressed, no coefficients kept", loaded(refused), refused },
    };
}

// What an operation gives: the bitmap's pixels afterwards, or whatever else
// it hands out; and whether a compressed bitmap stays compressed.
struct Operation {
    std::string Name;
    std::function<QImage(TBitmap&)> Apply;
    bool KeepsCompressed = false;
};

std::vector<Operation> Operations()
{
    TBitmap const other(CoordinatePicture(30, 20).convertToFormat(QImage::Format_RGB888));
    auto const corner = [](QSize size) {
        return [size](TBitmap& b) { return b.Corner(size.width(), size.height()).copy(QRect(QPoint(), size)); };
    };
    return {
        { "Image", [](TBitmap& b) { return b.Image(); } },
        { "ToImage", [](TBitmap& b) { return b.ToImage(); } },
        { "the corner within the screen", corner(QSize(130, 70)), true },
        { "the corner as large as the screen", corner(Screen), true },
        { "a corner larger than the screen", corner(QSize(300, 200)), true },
        { "CopyRect into it", [other](TBitmap& b) {
             b.CopyRect(Bounds(5, 7, 30, 20), other, Bounds(0, 0, 30, 20));
             return b.Image();
         } },
        { "CopyRect out of it", [](TBitmap& b) {
             TBitmap target;
             target.SetSize(50, 40);
             target.CopyRect(Bounds(0, 0, 50, 40), b, Bounds(100, 60, 50, 40));
             return target.Image();
         } },
        { "SetSize", [](TBitmap& b) {
             b.SetSize(20, 10);
             return b.Image();
         } },
        { "Assign to a copy, which shares the file and coefficients", [corner](TBitmap& b) {
             TBitmap copy;
             copy.Assign(b);
             return corner(QSize(130, 70))(copy);
         }, true },
        { "a copy made whole", [](TBitmap& b) {
             TBitmap copy(b);
             return copy.Image();
         }, true },
        { "loading a bitmap file over it", [](TBitmap& b) {
             PictureDir dir;
             b.LoadFromFile(dir.Write("small.bmp", QtBitmapFile(CoordinatePicture(7, 5))));
             return b.Image();
         } },
    };
}

// Whether the bitmap still holds its picture compressed: its corner is then
// just the corner, else all its pixels.
bool IsCompressed(TBitmap const& bitmap)
{
    return bitmap.Corner(1, 1).size() == QSize(1, 1);
}

}

// Whatever state a bitmap is in, every operation gives the pixels the plain
// path gives, the same picture decoded whole, and a compressed bitmap stays
// compressed unless the operation needs all its pixels.
TEST(TBitmapState, everyOperationGivesThePixelsOfTheWholeDecode)
{
    PictureDir dir;
    for (State const& state : States(dir)) {
        TBitmap const plain = state.File.isEmpty() ? TBitmap() : TBitmap(DecodeJpeg(ByteSpan(state.File), TJPEGPixelFormat::jf24Bit));
        bool const compressed = state.Name.starts_with("compressed");
        {
            SCOPED_TRACE(state.Name);
            TBitmap const bitmap = state.Make();
            EXPECT_EQ(bitmap.Width(), plain.Width());
            EXPECT_EQ(bitmap.Height(), plain.Height());
            EXPECT_EQ(bitmap.PixelFormat(), plain.PixelFormat());
            EXPECT_EQ(IsCompressed(bitmap), compressed);
        }
        for (Operation const& operation : Operations()) {
            SCOPED_TRACE(state.Name + ": " + operation.Name);
            TBitmap bitmap = state.Make();
            TBitmap plainCopy(plain);

            QImage const result = operation.Apply(bitmap);

            EXPECT_EQ(result, operation.Apply(plainCopy));
            EXPECT_EQ(IsCompressed(bitmap), compressed && operation.KeepsCompressed);
        }
    }
}

// The preview of a compressed bitmap is what a decode of the file for that
// size gives, decoded anew for a larger view; a bitmap of pixels shows them all.
TEST(TBitmapState, thePreviewIsTheFileDecodedForTheSizeAskedFor)
{
    PictureDir dir;
    for (State const& state : States(dir)) {
        SCOPED_TRACE(state.Name);
        TBitmap const bitmap = state.Make();
        for (QSize const size : { Preview, Preview * 3, PictureSize }) {
            PreviewPicture const preview = bitmap.PreviewImage(size);
            QImage const expected = state.Name.starts_with("compressed")
                ? DecodeJpegPreview(ByteSpan(state.File), TJPEGPixelFormat::jf24Bit, size).Pixels
                : bitmap.Image();
            EXPECT_EQ(preview.Pixels, expected) << size.width();
            EXPECT_EQ(preview.Whole, QSize(bitmap.Width(), bitmap.Height()));
        }
    }
}

namespace {

// The address space the process holds now, from the kernel's own count.
std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

// Loads the photo at `path` for the picture area, deals its largest corner and
// decodes it whole, with `budget` bytes of address space beyond what the file
// read takes. Returns 0 when all that succeeds.
int LoadDealAndDecodeWithin(std::string const& path, std::size_t budget)
{
    TJPEGImage image;
    image.LoadFromFile(path);
    rlimit const limit { AddressSpaceInUse() + budget, RLIM_INFINITY };
    setrlimit(RLIMIT_AS, &limit);
    try {
        TBitmap bitmap;
        image.AssignTo(bitmap, { Preview, Screen });
        QImage const corner = bitmap.Corner(Screen.width(), Screen.height());
        QImage const whole = bitmap.Image();
        return corner.width() == Screen.width() && whole.width() == bitmap.Width() ? 0 : 2;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

}

// A progressive CMYK photo whose corner the library cannot write again (a
// table redefined between scans) loads, deals and decodes whole within the
// address space a whole decode at load takes: the whole picture's
// coefficients, two bytes for each of a pixel's four samples, and its 24-bit
// pixels, with a little to spare; never the coefficients twice over.
TEST(TBitmapStateDeathTest, aPictureThatLoadsDealsWithinTheMemoryOfAWholeDecode)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than this test allows";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int Side = 2048;
    QByteArray const file = WithQuantizationTableRedefinedAfterFirstScan(
        EncodeJpeg(CoordinatePicture(Side, Side), JpegKind::AdobeCmyk, { .Progressive = true }));
    std::size_t const coefficients = std::size_t { Side } * Side * 4 * 2;
    std::size_t const pixels = std::size_t { Side } * Side * 3;
    PictureDir dir;
    std::string const path = dir.Write("photo.jpg", file);

    EXPECT_EXIT(std::exit(LoadDealAndDecodeWithin(path, (coefficients + pixels) * 5 / 4)), testing::ExitedWithCode(0), "");
}
