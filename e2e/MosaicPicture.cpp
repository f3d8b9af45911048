// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/MosaicPicture.h"

#include "e2e/EndToEndFailure.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace {

// JPEG rounding moves a flat block's colour by a few steps; any two of the
// tiles' colours are more than twice this far apart.
constexpr int SameTile = 20;

}

MosaicPicture::MosaicPicture(int cols, int rows, int tileSize)
    : m_cols(cols)
    , m_rows(rows)
    , m_tileSize(tileSize)
{
}

QRgb MosaicPicture::TileColour(Cell home) const
{
    // Hue runs along the columns and brightness down the rows: a colour chart.
    // The hues start off red so that none comes near the selection's yellow.
    int const hue = 18 + 340 * home.Col / m_cols;
    int const value = 255 - 180 * home.Row / std::max(1, m_rows - 1);
    return QColor::fromHsv(hue, 255, value).rgb();
}

std::optional<Cell> MosaicPicture::HomeOf(QRgb colour) const
{
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            if (ColourDistance(colour, TileColour({ col, row })) <= SameTile)
                return Cell { col, row };
        }
    }
    return std::nullopt;
}

QImage MosaicPicture::Image() const
{
    QImage image(m_cols * m_tileSize, m_rows * m_tileSize, QImage::Format_RGB32);
    for (int col = 0; col < m_cols; ++col) {
        for (int row = 0; row < m_rows; ++row) {
            for (int y = 0; y < m_tileSize; ++y) {
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(row * m_tileSize + y)) + col * m_tileSize, m_tileSize,
                    TileColour({ col, row }));
            }
        }
    }
    return image;
}

void MosaicPicture::WriteJpeg(std::string const& path) const
{
    if (!Image().save(QString::fromStdString(path), "JPEG", 95))
        throw EndToEndFailure("cannot write the test picture " + path);
}

int ColourDistance(QRgb first, QRgb second)
{
    return std::max({ std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
        std::abs(qBlue(first) - qBlue(second)) });
}
