// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StartUnit.h"

#include "picture/PictureLoading.h"
#include "platform/graphics/Exception.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/TApplication.h"
#include "ui/Captions.h"
#include "ui/GameUnit.h"
#include "ui/HelpUnit.h"
#include "ui/StartFormLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>

TStartForm* StartForm = nullptr;

TStartForm::TStartForm()
{
    SetCaption("Morvane");
    SetClientSize(StartFormLayout::ClientSize.width(), StartFormLayout::ClientSize.height());
    move(StartFormLayout::Place);
    SetFont("MS Sans Serif", -11);

    Panel1 = new TPanel(this);
    Panel1->setGeometry(StartFormLayout::Panel1);
    Panel1->SetCaption(tr("Нажми сюда").toStdString());

    SelectedImage = new TImage(Panel1);
    SelectedImage->setGeometry(StartFormLayout::SelectedImage);
    SelectedImage->OnClick = [this] { SelectedImageClick(); };

    Label1 = new TLabel(this);
    Label1->move(StartFormLayout::Label1);
    Label1->SetCaption(tr("Размер картинки:").toStdString());

    SizeLbl = new TLabel(this);
    SizeLbl->move(StartFormLayout::SizeLbl);
    SizeLbl->SetCaption("-- x --");

    StartBtn = new TButton(this);
    StartBtn->setGeometry(StartFormLayout::StartBtn);
    StartBtn->SetCaption(tr("Старт").toStdString());
    StartBtn->OnClick = [this] { StartBtnClick(); };

    Label3 = new TLabel(this);
    Label3->move(StartFormLayout::Label3);
    Label3->SetCaption(tr("Размер фрагмента:").toStdString());

    TileSizeCmbBox = new TComboBox(this);
    TileSizeCmbBox->setGeometry(StartFormLayout::TileSizeCmbBox);
    TileSizeCmbBox->SetItems({ "16x16", "32x32", "64x64", "128x128" });
    // Agrees with the initial tile size of 64, though no entry is chosen.
    TileSizeCmbBox->SetText("64x64");
    TileSizeCmbBox->OnChange = [this] { TileSizeCmbBoxChange(); };
    Label3->SetFocusControl(TileSizeCmbBox);

    Label2 = new TLabel(this);
    Label2->move(StartFormLayout::Label2);
    Label2->SetCaption(tr("Фрагментов:").toStdString());

    TileLbl = new TLabel(this);
    TileLbl->move(StartFormLayout::TileLbl);
    TileLbl->SetCaption("-- x --");

    PictureOpenDlg.Filter = "Jpeg|*.jpg|bmp|*.bmp";
    PictureOpenDlg.DefaultExt = "*.jpg";

    setTabOrder(StartBtn, TileSizeCmbBox);
    // The keyboard's way to the picture, which takes no focus itself.
    AddShortCut("Ctrl+O", [this] { SelectedImageClick(); });
    AddShortCut("Ctrl+Q", [] { Application->CloseMainForm(); });
    AddShortCut("F1", [] { ShowHelp(); });
    OnCreate = [this] { FormCreate(); };
    OnDropUrls = [this](QList<QUrl> const& urls) { FormDropUrls(urls); };
    m_screenWatch.OnChange = [this] { UpdateBoardSize(); };
}

void TStartForm::FormCreate()
{
    JpegImage = std::make_unique<TJPEGImage>();
}

void TStartForm::SelectedImageClick()
{
    if (PictureOpenDlg.Execute())
        OpenPicture(PictureOpenDlg.FileName());
}

void TStartForm::FormDropUrls(QList<QUrl> const& urls)
{
    if (urls.size() > 1)
        throw Exception(tr("Сюда можно перетащить только одну картинку").toStdString());
    if (urls.isEmpty() || !urls.front().isLocalFile())
        throw Exception(tr("Сюда можно перетащить только файл картинки с этого компьютера").toStdString());
    OpenPicture(urls.front().toLocalFile().toStdString());
}

void TStartForm::OpenPicture(std::string const& fileName)
{
    BusyCursor const busy;
    // The dialog hands out absolute paths, and an error names the file by one.
    std::string const path = std::filesystem::absolute(fileName).string();
    PictureOpenDlg.SetFileName(path);
    // A JPEG is decoded only as large as the picture area shows it, and its
    // board can take no more of it than the screen holds.
    PictureShowing const showing { SelectedImage->DeviceSize(), BoardScreen() };
    LoadPictureFile(path, SelectedImage->Picture(), *JpegImage, showing);
    Sizing.SetPicture(SelectedImage->Picture().Width(), SelectedImage->Picture().Height());
    SizeLbl->SetCaption(SizePairCaption(Sizing.PictureWidth, Sizing.PictureHeight));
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
    QSize const screen = BoardScreen();
    if (Sizing.UpdateBoardSize(screen.width(), screen.height()))
        TileLbl->SetCaption(SizePairCaption(Sizing.BoardCols, Sizing.BoardRows));
}
