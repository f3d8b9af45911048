// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BoardSizing.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/widgets/PrimaryScreenWatch.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

#include <functional>
#include <memory>

// The start window, the program's main window: the chosen picture, its size,
// the tile-size choice with the board size it gives, and Start.
class TStartForm : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TStartForm)

public:
    TStartForm();

    // The controls belong to the form; they are reachable for the game window,
    // which cuts its tiles from SelectedImage's picture.
    TPanel* Panel1;
    TImage* SelectedImage;
    TLabel* Label1;
    TLabel* SizeLbl;
    TButton* StartBtn;
    TLabel* Label3;
    TComboBox* TileSizeCmbBox;
    TLabel* Label2;
    TLabel* TileLbl;
    TOpenDialog PictureOpenDlg;

    // The tile size, the loaded picture's size and the board they give; the
    // game window reads them when it deals.
    BoardSizing Sizing;
    // Reads every picture the player chooses whose name ends in exactly ".jpg"
    // (other JPEG names go the generic way); made by FormCreate.
    std::unique_ptr<TJPEGImage> JpegImage;

    // Loads `fileName` as the picture exactly as choosing it in the picture
    // dialog does, and the dialog's next run starts beside it. Errors reach
    // the caller, as they would the dialog's click handler. The pointer shows
    // the busy shape until the preview is in place.
    void OpenPicture(std::string const& fileName);

    // Recomputes the board for the current tile size, picture and screen and
    // shows it in TileLbl; does nothing while no picture is loaded. Runs again
    // whenever the primary screen changes its size or scale, or another
    // screen becomes primary, so that the next Start deals a board that fits
    // the screen as it is; a game window already open keeps its board.
    void UpdateBoardSize();

    // The screen a board must fit on, in device-independent pixels, read
    // each time it is needed, since the screen may have changed: the primary
    // screen, unless a benchmark plays on another. A loaded photo keeps what
    // a deal on it needs, and a board never reaches past it.
    std::function<QSize()> BoardScreen = [] { return QGuiApplication::primaryScreen()->size(); };

private:
    void FormCreate();
    void SelectedImageClick();
    // One local file loads as if chosen in the dialog; anything else is
    // refused with the reason, and changes nothing.
    void FormDropUrls(QList<QUrl> const& urls);
    void TileSizeCmbBoxChange();
    void StartBtnClick();

    PrimaryScreenWatch m_screenWatch;
};

extern TStartForm* StartForm;
