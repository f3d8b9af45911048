#include "StartUnit.h"

#include "GameUnit.h"
#include "PictureLoading.h"

#include <QGuiApplication>
#include <QScreen>

TStartForm* StartForm = nullptr;
BoardSizing Sizing;
std::unique_ptr<TJPEGImage> JpegImage;

TStartForm::TStartForm()
{
    SetCaption("Morvane");
    // The designed window is 346 x 343 with a Windows frame around this client
    // area; the window manager adds its own frame here.
    SetClientSize(338, 316);
    move(192, 107);
    SetFont("MS Sans Serif", -11);

    Panel1 = new TPanel(this);
    Panel1->setGeometry(8, 8, 322, 242);
    Panel1->SetCaption("Нажми сюда");

    SelectedImage = new TImage(Panel1);
    SelectedImage->setGeometry(1, 1, 320, 240);
    SelectedImage->OnClick = [this] { SelectedImageClick(); };

    Label1 = new TLabel(this);
    Label1->move(8, 264);
    Label1->SetCaption("Размер картинки:");

    SizeLbl = new TLabel(this);
    SizeLbl->move(112, 264);
    SizeLbl->SetCaption("-- x --");

    StartBtn = new TButton(this);
    StartBtn->setGeometry(256, 256, 75, 25);
    StartBtn->SetCaption("Старт");
    StartBtn->OnClick = [this] { StartBtnClick(); };

    Label3 = new TLabel(this);
    Label3->move(8, 288);
    Label3->SetCaption("Размер фрагмента:");

    TileSizeCmbBox = new TComboBox(this);
    TileSizeCmbBox->setGeometry(112, 288, 89, 21);
    TileSizeCmbBox->SetItems({ "16x16", "32x32", "64x64", "128x128" });
    // Agrees with the initial tile size of 64, though no entry is chosen.
    TileSizeCmbBox->SetText("64x64");
    TileSizeCmbBox->OnChange = [this] { TileSizeCmbBoxChange(); };
    Label3->SetFocusControl(TileSizeCmbBox);

    Label2 = new TLabel(this);
    Label2->move(208, 288);
    Label2->SetCaption("Фрагментов:");

    TileLbl = new TLabel(this);
    TileLbl->move(288, 288);
    TileLbl->SetCaption("-- x --");

    PictureOpenDlg.Filter = "Jpeg|*.jpg|bmp|*.bmp";
    PictureOpenDlg.DefaultExt = "*.jpg";

    setTabOrder(StartBtn, TileSizeCmbBox);
    // The keyboard's way to the picture, which takes no focus itself.
    AddShortCut("Ctrl+O", [this] { SelectedImageClick(); });
    OnCreate = [this] { FormCreate(); };
}

void TStartForm::FormCreate()
{
    JpegImage = std::make_unique<TJPEGImage>();
}

void TStartForm::SelectedImageClick()
{
    if (!PictureOpenDlg.Execute())
        return;
    LoadPictureFile(PictureOpenDlg.FileName(), SelectedImage->Picture(), *JpegImage);
    Sizing.PictureState = 1;
    Sizing.PictureWidth = SelectedImage->Picture().Width();
    Sizing.PictureHeight = SelectedImage->Picture().Height();
    SizeLbl->SetCaption(FormatSizePair(Sizing.PictureWidth, Sizing.PictureHeight));
    UpdateBoardSize();
}

void TStartForm::TileSizeCmbBoxChange()
{
    // A typed text that names no entry keeps the tile size chosen last, and
    // with it the labels.
    if (Sizing.ChooseTileSize(TileSizeCmbBox->ItemIndex()))
        UpdateBoardSize();
}

void TStartForm::StartBtnClick()
{
    if (Sizing.HasPicture())
        GameForm->ShowModal();
}

void TStartForm::UpdateBoardSize()
{
    // Read each time: the screen may have changed since the last computation.
    QSize const screen = QGuiApplication::primaryScreen()->size();
    if (Sizing.UpdateBoardSize(screen.width(), screen.height()))
        TileLbl->SetCaption(FormatSizePair(Sizing.BoardCols, Sizing.BoardRows));
}
