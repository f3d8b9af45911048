// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility/AccessibleWidgets.h"
#include "platform/widgets/TApplication.h"
#include "ui/CommandLine.h"
#include "ui/GameTranslation.h"
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QTimer>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <thread>

namespace {

// The window icon, from raw pixels: reading a PNG would first scan every image
// format plugin, which is time the start window waits for.
QIcon WindowIcon()
{
    constexpr int Size = 32;
    QByteArray const pixels = QResource(":/icons/morvane.rgb").uncompressedData();
    Q_ASSERT(pixels.size() == Size * Size * 3);
    QImage const image(reinterpret_cast<uchar const*>(pixels.constData()), Size, Size, Size * 3, QImage::Format_RGB888);
    return QIcon(QPixmap::fromImage(image));
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

}

int main(int argc, char** argv)
{
    // The player's language, from the locale's environment variables; the
    // command line is answered in it too.
    std::unique_ptr<QTranslator> const catalogue = LoadGameTranslation(QLocale::system(), GameTranslationsDirectory());
    CommandLine const commandLine(Arguments(argc, argv), catalogue.get());
    switch (commandLine.Asked()) {
    case CommandLine::Request::Help:
        std::fputs(CommandLine::HelpText(catalogue.get()).c_str(), stdout);
        return 0;
    case CommandLine::Request::Version:
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    case CommandLine::Request::Mistake:
        std::fprintf(stderr, "morvane: %s\n%s\n", commandLine.Mistake().c_str(),
            CommandLine::HelpHint(catalogue.get()).c_str());
        return 2;
    case CommandLine::Request::Play:
        break;
    }

    // The toolkit takes none of its own options from the command line; its
    // QT_* environment variables serve instead.
    int toolkitArgc = 1;
    // Fontconfig reading its configuration and font caches is most of what the
    // start window's first text costs; it runs while the display opens.
    std::thread fontconfig(FcInit);
    TApplication application(toolkitArgc, argv);
    fontconfig.join();
    // Before the first window: every text is looked up as it is made.
    if (catalogue)
        QCoreApplication::installTranslator(catalogue.get());
    Application->SetToolkitLanguage(GameLanguage(catalogue.get()));
    Application->SetTitle("Morvane");
    Application->SetIcon(WindowIcon());
    Application->SetDesktopEntry(MORVANE_APP_ID);
    InstallAccessibleWidgets();
    Application->CreateForm(StartForm);
    Application->CreateForm(GameForm);
    if (std::optional<std::string> const& picture = commandLine.Picture()) {
        // Queued, so it runs once the loop has shown the start window; a failure
        // shows the error box over it, as a failed choice in the dialog does.
        QTimer::singleShot(0, StartForm, [&picture] { Application->Invoke([&] { StartForm->OpenPicture(*picture); }); });
    }
    return Application->Run();
}
