// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Board.h"
#include "core/Cell.h"
#include "core/ClockRandomSource.h"
#include "platform/graphics/TImageList.h"
#include "platform/widgets/TDrawGrid.h"
#include "platform/widgets/TForm.h"

#include <QCoreApplication>

#include <cstdint>
#include <optional>

// The game window: each showing deals a new game from the start window's
// picture, shows the board and takes the player's choices until it is closed.
// Created hidden at start-up; Start shows it modally.
class TGameForm : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TGameForm)

public:
    TGameForm();

    TDrawGrid* MorvaneGrid;
    // The tiles of the game in progress; empty while the window is closed.
    TImageList ImageList;

    // The game: dealt anew at every showing, left as it stands by closing.
    Board GameBoard;
    // Where the shuffle draws from: the clock, unless a test points it at a
    // scripted source that outlives the window.
    RandomSource* GameRandom = &m_clockRandom;

private:
    void FormShow();
    void MorvaneGridDrawCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState State);
    void MorvaneGridSelectCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
    void FormClose();
    // What a screen reader says of a cell, short enough to bear a whole row of:
    // its column and row, then "на месте" for a tile at home, else where the
    // tile belongs, after "выбрана" for the selected cell ("3, 2 выбрана, из
    // 5, 7"), in the player's language. The cell where the last swap landed
    // adds the count, so that a screen reader following the focus speaks it
    // after every swap.
    TGridCellDescription MorvaneGridDescribeCell(int32_t ACol, int32_t ARow) const;
    // The caption shows the count of misplaced cells; the grid's accessible
    // description carries it too, so that a screen reader on the board hears
    // it change.
    void ShowRemaining();

    void DrawMisplacedOutline(TCanvas& canvas, int32_t x0, int32_t y0) const;
    // The mark of the cell the keyboard is on, drawn over everything else.
    static void DrawKeyboardPlace(TCanvas& canvas, TRect cell);

    // The tile size of the game dealt last.
    int32_t m_tileSize = 0;
    // Where the last swap of this game landed; none before the first.
    std::optional<Cell> m_lastSwap;

    ClockRandomSource m_clockRandom;
};

extern TGameForm* GameForm;
