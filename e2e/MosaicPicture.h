// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"

#include <QImage>

#include <optional>
#include <string>

// The test's picture: one flat colour per tile, every colour far from the
// others, so that a screenshot tells which tile lies in which cell. The tiles
// line up with the JPEG's 8 x 8 blocks, so compression keeps them flat.
class MosaicPicture {
public:
    MosaicPicture(int cols, int rows, int tileSize);

    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    int TileSize() const { return m_tileSize; }

    // The colour of the tile that belongs in `home`.
    QRgb TileColour(Cell home) const;
    // The home of the tile whose colour `colour` shows, when one is close enough.
    std::optional<Cell> HomeOf(QRgb colour) const;

    QImage Image() const;
    // Throws when the file cannot be written.
    void WriteJpeg(std::string const& path) const;

private:
    int m_cols;
    int m_rows;
    int m_tileSize;
};

// How far apart two colours are: the largest difference of one channel.
int ColourDistance(QRgb first, QRgb second);
