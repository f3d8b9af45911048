#include "GameUnit.h"
#include "JpegFileFormats.h"
#include "StartUnit.h"
#include "TApplication.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->SetTitle("Morvane");
    Application->SetIcon(QIcon(":/icons/morvane.png"));
    RegisterJpegFileFormats();
    Application->CreateForm(StartForm);
    Application->CreateForm(GameForm);
    return Application->Run();
}
