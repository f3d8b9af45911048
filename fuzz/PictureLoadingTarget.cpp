// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include "fuzz/FuzzSupport.h"
#include "picture/PictureLoading.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureLimits.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// What the start window held before the load: a small picture of its own.
QImage PreviousPixels()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

// The error text, or the loaded picture's pixels.
struct Outcome {
    std::string Error;
    QImage Pixels;
};

Outcome LoadOver(std::string const& fileName)
{
    static QImage const previous = PreviousPixels();
    TPicture picture;
    picture.Assign(TBitmap(previous));
    TGraphic const* const before = picture.Graphic();
    int changes = 0;
    picture.OnChange = [&changes] { ++changes; };
    // As the start window loads: a JPEG decoded as large as its picture area,
    // which must fail as the whole decode would, and keep its full pixels
    // for whoever asks.
    TJPEGImage jpegImage;
    try {
        LoadPictureFile(fileName, picture, jpegImage, { QSize(320, 240), QSize(200, 150) });
    } catch (Exception const& error) {
        Require(*error.what() != '\0', "a failure has a text");
        Require(picture.Graphic() == before && changes == 0, "a failed load keeps the previous picture");
        Require(picture.Bitmap().Image() == previous, "a failed load keeps the previous pixels");
        return { error.what(), {} };
    }
    Require(changes == 1, "a load announces its change once");
    int32_t const width = picture.Width(), height = picture.Height();
    Require(width > 0 && height > 0, "a loaded picture has pixels");
    Require(IsPictureSizeAllowed(width, height), "a picture above the bound is refused");
    TBitmap const& bitmap = picture.Bitmap();
    Require(bitmap.Width() == width && bitmap.Height() == height, "the picture as a bitmap keeps its size");
    return { {}, bitmap.Image() };
}

}

void FuzzPictureLoading(std::span<uint8_t const> data)
{
    static ScratchPicture const scratch;
    if (IsTooLargeToFuzz(data))
        return;
    scratch.Write(data);
    // "jpg" takes the JPEG path, every other name the generic loader; a JPEG
    // file must come out the same either way.
    Outcome const jpegPath = LoadOver(scratch.Path("jpg"));
    Outcome const genericPath = LoadOver(scratch.Path("jpeg"));
    Require(jpegPath.Error == genericPath.Error && jpegPath.Pixels == genericPath.Pixels,
        "both JPEG paths give the same picture or the same error");
    // Pixels a reader leaves unwritten would show as a difference between two
    // loads with other content in the memory under them.
    for (char const* extension : { "bmp", "ico" }) {
        Outcome const first = LoadOver(scratch.Path(extension));
        ScribbleFreedMemory(std::max<std::size_t>(static_cast<std::size_t>(first.Pixels.sizeInBytes()), 4096));
        Outcome const again = LoadOver(scratch.Path(extension));
        Require(first.Error == again.Error && SamePixels(first.Pixels, again.Pixels), "a file loads the same every time");
    }
    for (char const* extension : { "wmf", "emf", "" })
        LoadOver(scratch.Path(extension));
}
