#include "GameUnit.h"

#include "ClockRandomSource.h"
#include "StartUnit.h"
#include "TApplication.h"
#include "TileCutting.h"

#include <array>

TGameForm* GameForm = nullptr;
Board GameBoard;

namespace {
ClockRandomSource ClockRandom;
}

RandomSource* GameRandom = &ClockRandom;

TGameForm::TGameForm()
{
    SetCaption("GameForm");
    SetFont("MS Sans Serif", -11);
    AutoSize = true;
    Position = TPosition::poDesktopCenter;
    // The designed place; the first showing centres the window instead.
    move(196, 101);
    SetClientSize(425, 265);

    MorvaneGrid = new TDrawGrid(this);
    MorvaneGrid->setGeometry(0, 0, 425, 265);
    MorvaneGrid->SetColCount(4);
    MorvaneGrid->SetRowCount(4);
    MorvaneGrid->SetDefaultRowHeight(64);
    MorvaneGrid->OnDrawCell = [this](TDrawGrid& sender, int32_t col, int32_t row, TRect rect, TGridDrawState state) {
        MorvaneGridDrawCell(sender, col, row, rect, state);
    };
    MorvaneGrid->OnSelectCell = [this](TDrawGrid& sender, int32_t col, int32_t row, bool& canSelect) {
        MorvaneGridSelectCell(sender, col, row, canSelect);
    };
    MorvaneGrid->OnDescribeCell = [this](TDrawGrid&, int32_t col, int32_t row) { return MorvaneGridDescribeCell(col, row); };
    MorvaneGrid->setAccessibleName(QString::fromStdString("Игровое поле"));

    ImageList.SetWidth(64);
    ImageList.SetHeight(64);

    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
}

void TGameForm::FormShow()
{
    m_tileSize = Sizing.TileSize;
    m_boardCols = Sizing.BoardCols;
    m_boardRows = Sizing.BoardRows;
    m_swapCol = -1;
    m_swapRow = -1;
    // A picture smaller than one tile gives a board without cells; the grid
    // then shows the one cell it always keeps, empty.
    bool const hasCells = m_boardCols > 0 && m_boardRows > 0;
    int32_t const gridCols = hasCells ? m_boardCols : 1;
    int32_t const gridRows = hasCells ? m_boardRows : 1;

    ImageList.SetWidth(m_tileSize);
    ImageList.SetHeight(m_tileSize);
    MorvaneGrid->SetWidth(gridCols * m_tileSize);
    MorvaneGrid->SetDefaultColWidth(m_tileSize);
    MorvaneGrid->SetColCount(gridCols);
    MorvaneGrid->SetHeight(gridRows * m_tileSize);
    MorvaneGrid->SetDefaultRowHeight(m_tileSize);
    MorvaneGrid->SetRowCount(gridRows);

    CutTiles(StartForm->SelectedImage->Picture().Bitmap(), m_tileSize, m_boardCols, m_boardRows, ImageList, GameBoard);
    GameBoard.ShuffleBoard(m_boardCols, m_boardRows, *GameRandom);
    GameBoard.CountMisplaced(m_boardCols, m_boardRows);
    SetCountCaption(RemainingCaption(GameBoard.Remaining));
    GameBoard.ClearSelection();
}

bool TGameForm::IsOnBoard(int32_t col, int32_t row) const
{
    return col < m_boardCols && row < m_boardRows;
}

void TGameForm::MorvaneGridDrawCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState)
{
    TCanvas& canvas = Sender.Canvas();
    if (!IsOnBoard(ACol, ARow)) {
        TColor const brush = canvas.Brush.Color;
        canvas.Brush.Color = palette().color(QPalette::Window).rgb();
        canvas.FillRect(Rect);
        canvas.Brush.Color = brush;
        return;
    }

    // The position comes from the cell, not from Rect; on this grid they agree.
    int32_t const x0 = ACol * m_tileSize;
    int32_t const y0 = ARow * m_tileSize;
    ImageList.Draw(canvas, x0, y0, GameBoard.CellTile[ACol][ARow]);
    if (!GameBoard.IsTileInPlace(ACol, ARow))
        DrawMisplacedOutline(canvas, x0, y0);
    if (ACol == GameBoard.SelCol && ARow == GameBoard.SelRow) {
        canvas.Brush.Color = clYellow;
        canvas.FrameRect(Rect);
    }
}

void TGameForm::DrawMisplacedOutline(TCanvas& canvas, int32_t x0, int32_t y0) const
{
    int32_t const x1 = x0 + m_tileSize;
    int32_t const y1 = y0 + m_tileSize;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clWhite;
    // A black pen merged with the inverted pixels inverts them, so the outline
    // shows on any picture. The gaps between the dashes are left untouched.
    canvas.Pen.Mode = TPenMode::pmMergePenNot;
    canvas.Pen.Style = TPenStyle::psDashDot;
    std::array<TPoint, 5> const outline { { { x0 + 4, y0 + 4 }, { x1 - 4, y0 + 4 }, { x1 - 4, y1 - 4 }, { x0 + 4, y1 - 4 },
        { x0 + 4, y0 + 4 } } };
    canvas.Polyline(outline);
    canvas.Pen.Mode = TPenMode::pmCopy;
}

void TGameForm::MorvaneGridSelectCell(TDrawGrid&, int32_t ACol, int32_t ARow, bool&)
{
    if (!IsOnBoard(ACol, ARow))
        return;
    ChoiceOutcome const outcome = GameBoard.ChooseCell(ACol, ARow);
    if (outcome.Caption) {
        m_swapCol = ACol;
        m_swapRow = ARow;
        SetCountCaption(*outcome.Caption);
    }
    if (outcome.Repaint)
        MorvaneGrid->Invalidate();
    if (outcome.Completed)
        ShowMessage("Картинка собрана!");
}

void TGameForm::FormClose()
{
    ImageList.Clear();
}

TGridCellDescription TGameForm::MorvaneGridDescribeCell(int32_t ACol, int32_t ARow) const
{
    if (!IsOnBoard(ACol, ARow))
        return {};
    auto const place = [](int32_t col, int32_t row) { return std::to_string(col + 1) + ", " + std::to_string(row + 1); };
    TGridCellDescription description;
    if (ACol == m_swapCol && ARow == m_swapRow)
        description.Details = RemainingCaption(GameBoard.Remaining);
    if (GameBoard.IsTileInPlace(ACol, ARow)) {
        description.Name = place(ACol, ARow) + " на месте";
        return description;
    }
    description.Selected = ACol == GameBoard.SelCol && ARow == GameBoard.SelRow;
    // Tiles are numbered as they were cut, column by column.
    int32_t const tile = GameBoard.CellTile[ACol][ARow];
    description.Name = place(ACol, ARow) + (description.Selected ? " выбрана, из " : " из ")
        + place(tile / m_boardRows, tile % m_boardRows);
    return description;
}

void TGameForm::SetCountCaption(std::string const& caption)
{
    SetCaption(caption);
    MorvaneGrid->setAccessibleDescription(QString::fromStdString(caption));
}
