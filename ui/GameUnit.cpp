// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GameUnit.h"

#include "picture/TileCutting.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/TApplication.h"
#include "ui/Captions.h"
#include "ui/HelpUnit.h"
#include "ui/StartUnit.h"

#include <array>
#include <optional>
#include <utility>

TGameForm* GameForm = nullptr;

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
    MorvaneGrid->setAccessibleName(tr("Игровое поле"));

    ImageList.SetWidth(64);
    ImageList.SetHeight(64);

    // The desktop's keys: Ctrl+W closes this window as its close button
    // does, and Ctrl+Q ends the program from here too.
    AddShortCut("Ctrl+W", [this] { close(); });
    AddShortCut("Ctrl+Q", [] { Application->CloseMainForm(); });
    AddShortCut("F1", [] { ShowHelp(); });

    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
}

void TGameForm::FormShow()
{
    // Cutting a large photo's board takes a while, before the window shows.
    BusyCursor const busy;
    BoardSizing const& sizing = StartForm->Sizing;
    m_tileSize = sizing.TileSize;
    int32_t const boardCols = sizing.BoardCols;
    int32_t const boardRows = sizing.BoardRows;
    m_lastSwap.reset();
    // The previous game ends before anything of the new one can fail: a deal
    // whose cutting is refused memory leaves a board without cells, which no
    // choice can complete, and a caption without the previous game's count.
    GameBoard.Clear();
    ShowRemaining();
    // A picture smaller than one tile gives a board without cells; the grid
    // then shows the one cell it always keeps, empty.
    bool const hasCells = boardCols > 0 && boardRows > 0;
    int32_t const gridCols = hasCells ? boardCols : 1;
    int32_t const gridRows = hasCells ? boardRows : 1;

    ImageList.SetWidth(m_tileSize);
    ImageList.SetHeight(m_tileSize);
    MorvaneGrid->SetWidth(gridCols * m_tileSize);
    MorvaneGrid->SetDefaultColWidth(m_tileSize);
    MorvaneGrid->SetColCount(gridCols);
    MorvaneGrid->SetHeight(gridRows * m_tileSize);
    MorvaneGrid->SetDefaultRowHeight(m_tileSize);
    MorvaneGrid->SetRowCount(gridRows);

    CutTiles(StartForm->SelectedImage->Picture().Bitmap(), m_tileSize, boardCols, boardRows, ImageList, GameBoard);
    GameBoard.Deal(boardCols, boardRows, *GameRandom);
    ShowRemaining();
}

void TGameForm::MorvaneGridDrawCell(TDrawGrid& Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState State)
{
    TCanvas& canvas = Sender.Canvas();
    if (!GameBoard.IsOnBoard(ACol, ARow)) {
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
    if (State.KeyboardPlace)
        DrawKeyboardPlace(canvas, Rect);
}

void TGameForm::DrawKeyboardPlace(TCanvas& canvas, TRect cell)
{
    // Two solid lines, black just inside the cell's edge (where the yellow
    // frame goes) and white inside that, so one of them stands out on any
    // picture; the dash-dot outline lies further in. The brush is left as it
    // was, so that a board the keyboard never touched draws as it always has.
    TColor const brush = canvas.Brush.Color;
    for (auto const& [inset, color] : { std::pair { 1, clBlack }, std::pair { 2, clWhite } }) {
        canvas.Brush.Color = color;
        canvas.FrameRect({ cell.Left + inset, cell.Top + inset, cell.Right - inset, cell.Bottom - inset });
    }
    canvas.Brush.Color = brush;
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
    if (!GameBoard.IsOnBoard(ACol, ARow))
        return;
    ChoiceOutcome const outcome = GameBoard.ChooseCell(ACol, ARow);
    if (outcome.Swapped) {
        m_lastSwap = Cell { ACol, ARow };
        ShowRemaining();
    }
    if (outcome.Repaint)
        MorvaneGrid->Invalidate();
    if (outcome.Completed)
        ShowMessage(tr("Картинка собрана!").toStdString());
}

void TGameForm::FormClose()
{
    ImageList.Clear();
}

TGridCellDescription TGameForm::MorvaneGridDescribeCell(int32_t ACol, int32_t ARow) const
{
    if (!GameBoard.IsOnBoard(ACol, ARow))
        return {};
    auto const place = [](Cell cell) { return QString::number(cell.Col + 1) + ", " + QString::number(cell.Row + 1); };
    Cell const here { ACol, ARow };
    TGridCellDescription description;
    if (m_lastSwap == here)
        description.Details = RemainingCaption(GameBoard.Remaining);
    if (GameBoard.IsTileInPlace(ACol, ARow)) {
        description.Name = tr("%1 на месте").arg(place(here)).toStdString();
        return description;
    }
    description.Selected = ACol == GameBoard.SelCol && ARow == GameBoard.SelRow;
    std::optional<Cell> const home = GameBoard.HomeOf(GameBoard.CellTile[ACol][ARow]);
    // Whole phrases, so that a language can order the words its own way.
    QString name;
    if (description.Selected)
        name = home ? tr("%1 выбрана, из %2").arg(place(here), place(*home)) : tr("%1 выбрана").arg(place(here));
    else
        name = home ? tr("%1 из %2").arg(place(here), place(*home)) : place(here);
    description.Name = name.toStdString();
    return description;
}

void TGameForm::ShowRemaining()
{
    std::string const caption = RemainingCaption(GameBoard.Remaining);
    SetCaption(caption);
    MorvaneGrid->setAccessibleDescription(QString::fromStdString(caption));
}
