// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TApplication.h"

#include "platform/widgets/ErrorBoxText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

TApplication* Application = nullptr;

namespace {

// What the toolkit said while opening the display; shown only if opening
// succeeds, since a failure is summed up in one line of our own instead.
QStringList* StartupMessages = nullptr;
// The name the one-line failure starts with: the program's file name.
std::string ProgramName;

void ReportStartupFailure(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    if (type != QtFatalMsg) {
        StartupMessages->append(message);
        return;
    }
    // The toolkit would abort after this; a missing display is the user's
    // setting, not a crash, so say so in one line and end normally.
    char const* const display = std::getenv("DISPLAY");
    char const* const wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        std::fprintf(stderr, "%s: no display found; run it from a desktop session or set DISPLAY\n", ProgramName.c_str());
    else
        std::fprintf(stderr, "%s: cannot open the display \"%s\"; run it from a desktop session or set DISPLAY\n",
            ProgramName.c_str(), display && *display ? display : wayland);
    std::_Exit(1);
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    ProgramName = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "morvane";
    QStringList messages;
    StartupMessages = &messages;
    QtMessageHandler const previous = qInstallMessageHandler(ReportStartupFailure);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    StartupMessages = nullptr;
    for (QString const& message : messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return application;
}

// How wide a box must be for its whole title to show in a frame the toolkit
// draws itself (under a Wayland compositor that draws none): that frame
// writes the title at 14 pixels, centred between the window's edges, and
// clips it where its icon and its three buttons begin, so the title needs
// the room of a row of three buttons on either side of it.
int WidthForTitle(QString const& title)
{
    constexpr int FrameTitlePixels = 14;
    constexpr int ThreeButtons = 96;
    QFont font = QApplication::font();
    font.setPixelSize(FrameTitlePixels);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * ThreeButtons;
}

// A message box placed as one without an owner is, centred on the screen, and
// then handed to its owner just before it appears, so that the window manager
// keeps the two together and gives the owner the focus back afterwards. It is
// never narrower than its title needs.
class OwnedMessageBox : public QMessageBox {
public:
    OwnedMessageBox(QMessageBox::Icon icon, QString const& text, QWidget* owner)
        : QMessageBox(icon, QString::fromStdString(Application->Title()), text, QMessageBox::Ok)
        , m_owner(owner)
    {
        setTextFormat(Qt::PlainText);
        // The box takes the size its layout needs when it is shown; a row of
        // the title's width makes the layout that wide.
        if (auto* const grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(WidthForTitle(windowTitle()), 0, QSizePolicy::Fixed), grid->rowCount(), 0,
                1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (m_owner && m_owner->windowHandle() && windowHandle())
            windowHandle()->setTransientParent(m_owner->windowHandle());
    }

private:
    QPointer<QWidget> m_owner;
};

void ShowMessageBoxNow(TMessageBoxIcon icon, std::string const& text)
{
    OwnedMessageBox box(icon == TMessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
        QString::fromStdString(text), Application->ModalOwner());
    box.exec();
}

std::unique_ptr<QTranslator> ToolkitTranslation(QLocale const& language)
{
    auto translation = std::make_unique<QTranslator>();
    if (!translation->load(language, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translation.get());
    return translation;
}

}

TApplication::TApplication(int& argc, char** argv)
    : MessageBox(ShowMessageBoxNow)
{
    if (!QApplication::instance())
        m_ownApplication = OpenDisplay(argc, argv);
    m_toolkitTexts = ToolkitTranslation(QLocale::system());
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication()
{
    while (!m_forms.empty()) {
        // The variable goes first, so nothing reaches a form being destroyed.
        m_forms.back().Forget();
        m_forms.pop_back();
    }
    m_toolkitTexts.reset();
    m_ownApplication.reset();
    Application = nullptr;
}

void TApplication::SetTitle(std::string title)
{
    m_title = std::move(title);
    QApplication::setApplicationName(QString::fromStdString(m_title));
}

void TApplication::SetIcon(QIcon const& icon)
{
    QApplication::setWindowIcon(icon);
}

void TApplication::SetToolkitLanguage(QLocale const& language)
{
    if (m_toolkitTexts)
        QCoreApplication::removeTranslator(m_toolkitTexts.get());
    m_toolkitTexts = ToolkitTranslation(language);
}

void TApplication::SetDesktopEntry(std::string const& name)
{
    QApplication::setDesktopFileName(QString::fromStdString(name));
}

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    TForm& created = *form;
    m_forms.push_back({ std::move(form), std::move(forget) });
    if (!m_mainForm)
        m_mainForm = &created;
    Fire(created.OnCreate);
}

QWidget* TApplication::ModalOwner() const
{
    if (QWidget* const modal = QApplication::activeModalWidget())
        return modal;
    return m_mainForm;
}

int TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->show();
    return QApplication::exec();
}

void TApplication::Terminate()
{
    // exit, not quit: quit would first ask every window to close, while the
    // program ends as soon as its main form has closed.
    QApplication::exit(0);
}

void TApplication::CloseMainForm()
{
    // A modal window blocks the main form, so the player could not close it
    // while one is open.
    while (QWidget* const modal = QApplication::activeModalWidget()) {
        if (!modal->close() || modal == QApplication::activeModalWidget())
            return;
    }
    if (m_mainForm)
        m_mainForm->close();
}

void TApplication::ShowException(std::exception_ptr error)
{
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (std::bad_alloc const&) {
        // What the library says of it names no picture and no remedy.
        message = "Not enough memory";
    } catch (std::exception const& exception) {
        message = exception.what();
    } catch (...) {
        message = "An unexpected error occurred";
    }
    MessageBox(TMessageBoxIcon::Error, ErrorBoxText(message));
}

void ShowMessage(std::string const& text)
{
    Application->MessageBox(TMessageBoxIcon::None, text);
}
