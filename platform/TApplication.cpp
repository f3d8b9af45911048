#include "TApplication.h"

#include "ErrorBoxText.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

void ShowMessageBoxNow(TMessageBoxIcon icon, std::string const& text)
{
    QMessageBox box(icon == TMessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
        QString::fromStdString(Application->Title()), QString::fromStdString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}

TApplication::TApplication(int& argc, char** argv)
    : MessageBox(ShowMessageBoxNow)
{
    if (!QApplication::instance())
        m_ownApplication = OpenDisplay(argc, argv);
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

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    TForm& created = *form;
    m_forms.push_back({ std::move(form), std::move(forget) });
    if (!m_mainForm)
        m_mainForm = &created;
    Fire(created.OnCreate);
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

void TApplication::ShowException(std::exception_ptr error)
{
    std::string message;
    try {
        std::rethrow_exception(error);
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
