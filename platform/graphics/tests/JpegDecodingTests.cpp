// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/ByteSpan.h"
#include "platform/graphics/formats/JpegDecoding.h"

#include "platform/testing/JpegFixtures.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// Colour that changes in every direction and at every scale, so that the
// inverse DCT, the upsampling of the halved colour planes and the smoothing of
// roughly known blocks each leave their mark.
QImage Texture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 9 + y * 2) & 0xFF, (x * y / 3) & 0xFF, (200 - x * 3 + y * 7) & 0xFF));
    return image;
}

QImage Decode(QByteArray const& jpeg, TJPEGPixelFormat format = TJPEGPixelFormat::jf24Bit)
{
    std::span const bytes = ByteSpan(jpeg);
    return DecodeJpeg(bytes, format);
}

struct Deviation {
    std::string Name;
    ReferenceSettings Settings;
};

}

// A colour JPEG comes out exactly as libjpeg decodes it with the accurate
// integer inverse DCT, fancy upsampling and block smoothing. Each file is
// first shown to tell those settings apart, so that a quicker DCT, plain
// upsampling or no smoothing would change its checksum.
TEST(DecodeJpeg, givesExactlyTheReferenceDecodeWithTheGamesSettings)
{
    QImage const picture = Texture(64, 48);
    // Each the game's settings but one: accurate DCT, fancy upsampling, block smoothing.
    Deviation const fastDct { "fast DCT", { false, true, true } };
    Deviation const plainUpsampling { "plain upsampling", { true, false, true } };
    Deviation const noSmoothing { "no block smoothing", { true, true, false } };
    struct Case {
        std::string Name;
        QByteArray File;
        std::vector<Deviation> Shows; // the deviations that change this file's decode
    };
    std::vector<Case> const cases {
        { "baseline, colour planes halved both ways", EncodeJpeg(picture, JpegKind::Baseline), { fastDct, plainUpsampling } },
        { "progressive, cut after its first two scans", WithOnlyFirstScans(EncodeJpeg(picture, JpegKind::Progressive), 2),
            { fastDct, plainUpsampling, noSmoothing } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.Name);
        quint64 const reference = PixelChecksum(ReferenceDecode(c.File, {}));
        for (Deviation const& deviation : c.Shows)
            ASSERT_NE(PixelChecksum(ReferenceDecode(c.File, deviation.Settings)), reference) << deviation.Name;

        QImage const decoded = Decode(c.File);

        ASSERT_EQ(decoded.format(), QImage::Format_RGB888);
        EXPECT_EQ(PixelChecksum(decoded), reference);
    }
}

// Files without Adobe's marker store their inks inverted as Adobe's do, so
// each CMYK file gives the pixels of the same inks with the marker; in both
// byte-for-byte identical scans the only difference is the marker.
TEST(DecodeJpeg, takesCmykInksAsInvertedWithOrWithoutTheAdobeMarker)
{
    QImage const picture = Texture(32, 24);
    for (TJPEGPixelFormat format : { TJPEGPixelFormat::jf24Bit, TJPEGPixelFormat::jf8Bit }) {
        SCOPED_TRACE(static_cast<int>(format));
        QByteArray const withMarker = EncodeJpeg(picture, JpegKind::AdobeCmyk);
        QByteArray const withoutMarker = EncodeJpeg(picture, JpegKind::MarkerlessCmyk);
        ASSERT_NE(withMarker.size(), withoutMarker.size()) << "one file lacks the marker";

        QImage const marked = Decode(withMarker, format);
        QImage const unmarked = Decode(withoutMarker, format);

        EXPECT_TRUE(unmarked == marked);
    }
}
