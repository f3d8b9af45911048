// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include "core/Board.h"
#include "core/BoardSizing.h"
#include "fuzz/FuzzSupport.h"
#include "picture/PictureLoading.h"
#include "picture/TileCutting.h"
#include "platform/graphics/Exception.h"
#include "platform/graphics/OverFace.h"
#include "platform/graphics/PictureReduction.h"
#include "platform/graphics/TCanvas.h"

#include <algorithm>

namespace {

// Room for the largest board with the largest tiles.
constexpr int32_t ScreenSide = MaxBoardSide * 128;

void CheckTile(TImageList const& tiles, int32_t id, QImage const& cell)
{
    QImage drawn(cell.size(), QImage::Format_RGB32);
    drawn.fill(0);
    TCanvas canvas(drawn);
    tiles.Draw(canvas, 0, 0, id);
    Require(drawn == cell, "a tile holds exactly the pixels of its cell");
}

void CutAndCheck(TBitmap const& source, QImage const& reference, int32_t tileSizePosition)
{
    BoardSizing sizing;
    sizing.ChooseTileSize(tileSizePosition);
    sizing.SetPicture(source.Width(), source.Height());
    sizing.UpdateBoardSize(ScreenSide, ScreenSide);
    int32_t const side = sizing.TileSize, cols = sizing.BoardCols, rows = sizing.BoardRows;

    TImageList tiles;
    tiles.SetWidth(side);
    tiles.SetHeight(side);
    Board board;
    CutTiles(source, side, cols, rows, tiles, board);

    Require(tiles.Count() == cols * rows, "one tile per cell");
    for (int32_t col = 0; col < cols; ++col) {
        for (int32_t row = 0; row < rows; ++row) {
            int32_t const id = col * rows + row;
            Require(board.HomeTile[col][row] == id && board.CellTile[col][row] == id, "cells get their tiles in order");
            CheckTile(tiles, id, reference.copy(col * side, row * side, side, side));
        }
    }
}

// The start window's preview at the picture's own size shows exactly the
// tiles' pixels; reduced, it is read all the same.
void CheckPreview(QImage const& picture, QImage const& reference)
{
    Require(ReducePicture(picture, picture.size(), clBtnFace()) == reference, "the preview at 1:1 shows the tiles' pixels");
    QSize const reduced((picture.width() + 2) / 3, (picture.height() + 1) / 2);
    Require(ReducePicture(picture, reduced, clBtnFace()).size() == reduced, "the preview has the size asked for");
}

}

void FuzzTileCutting(std::span<uint8_t const> data)
{
    static ScratchPicture const scratch;
    if (IsTooLargeToFuzz(data))
        return;
    scratch.Write(data);
    bool const bitmap = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
    TPicture picture;
    // As the start window loads, so a photo stays compressed and the tiles
    // come from the decode of the board's corner alone: from the kept
    // coefficients for the boards within a small screen, from the file for
    // larger ones.
    TJPEGImage jpegImage;
    try {
        LoadPictureFile(scratch.Path(bitmap ? "bmp" : "jpg"), picture, jpegImage, { QSize(320, 240), QSize(200, 150) });
    } catch (Exception const&) {
        return; // the loading target checks failures
    }
    TBitmap const& source = picture.Bitmap();
    // Tiles are opaque: transparency shows over the face colour. The
    // reference is the whole decode of a copy; the source stays as loaded.
    QImage const whole = TBitmap(source).Image();
    QImage const reference = OpaqueOverFace(whole, clBtnFace());
    for (int32_t position = 0; position < 4; ++position)
        CutAndCheck(source, reference, position);
    if (!source.Empty()) {
        CheckPreview(whole, reference);
        QImage const shown = source.PreviewImage(QSize(320, 240)).Pixels;
        Require(shown.width() >= std::min(320, source.Width()) && shown.height() >= std::min(240, source.Height()),
            "the picture shown covers the picture area");
    }
}
