// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The start window's sizing state: the tile size, the loaded picture's size and
// the board that follows from them and from the screen.
struct BoardSizing {
    int32_t TileSize = 64;       // edge of a square tile in pixels; always one of 16, 32, 64, 128
    int32_t PictureState = -1;   // -1 until a picture has been loaded, then 1
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
    int32_t MaxCols = 0;         // most columns the screen allows, at most 32
    int32_t MaxRows = 0;
    int32_t BoardCols = 0;
    int32_t BoardRows = 0;

    bool HasPicture() const { return PictureState >= 0; }

    // A picture of width x height pixels has been loaded. The board follows
    // only once UpdateBoardSize runs.
    void SetPicture(int32_t width, int32_t height);

    // Sets TileSize from the position of the chosen tile-size entry (0 to 3
    // give 16, 32, 64, 128). Any other position (an edited text that names no
    // entry) leaves TileSize as it is and returns false.
    bool ChooseTileSize(int32_t position);

    // Recomputes MaxCols, MaxRows, BoardCols and BoardRows for a screen of the
    // given size, dropping picture margins smaller than a tile and capping both
    // directions by the screen and by 32. Without a picture nothing changes and
    // it returns false.
    bool UpdateBoardSize(int32_t screenWidth, int32_t screenHeight);
};
