#pragma once

#include "Board.h"
#include "TDrawGrid.h"
#include "TForm.h"
#include "TImageList.h"

#include <cstdint>
#include <string>

class RandomSource;

// The game window: each showing deals a new game from the start window's
// picture, shows the board and takes the player's choices until it is closed.
// Created hidden at start-up; Start shows it modally.
class TGameForm : public TForm {
public:
    TGameForm();

    TDrawGrid* MorvaneGrid;
    // The tiles of the game in progress; empty while the window is closed.
    TImageList ImageList;

private:
    void FormShow();
    void MorvaneGridDrawCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState State);
    void MorvaneGridSelectCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
    void FormClose();
    // What a screen reader says of a cell, short enough to bear a whole row of:
    // its column and row, then "на месте" for a tile at home, else where the
    // tile belongs, after "выбрана" for the selected cell ("3, 2 выбрана, из
    // 5, 7"). The cell where the last swap landed adds the count, so that a
    // screen reader following the focus speaks it after every swap.
    TGridCellDescription MorvaneGridDescribeCell(int32_t ACol, int32_t ARow) const;
    // The caption shows the count; the grid's accessible description carries
    // it too, so that a screen reader on the board hears it change.
    void SetCountCaption(std::string const& caption);

    bool IsOnBoard(int32_t col, int32_t row) const;
    void DrawMisplacedOutline(TCanvas& canvas, int32_t x0, int32_t y0) const;

    // The game's dimensions, fixed when it was dealt.
    int32_t m_tileSize = 0;
    int32_t m_boardCols = 0;
    int32_t m_boardRows = 0;
    // Where the last swap of this game landed; -1 before the first.
    int32_t m_swapCol = -1;
    int32_t m_swapRow = -1;
};

extern TGameForm* GameForm;

// The state of the game in progress, kept for the program's lifetime.
extern Board GameBoard;

// Where the shuffle draws from: reseeded from the clock at every game. Tests
// point it at a scripted source to deal a known board.
extern RandomSource* GameRandom;
