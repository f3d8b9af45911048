// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TForm.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/WaylandActivation.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QHash>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// The layouts were designed in the classic desktop's sans-serif, whose widths
// Arial's metrics match. Where the family is missing, the system's sans-serif
// drawn to those metrics (Liberation Sans, Arimo, Nimbus Sans, ...) keeps the
// texts as wide as designed, so labels do not run into the controls beside
// them; without one, fontconfig's plain sans-serif stands in.
QString FamilyOnThisSystem(QString const& wanted)
{
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    // Fontconfig's best match puts the metric aliases first. The toolkit's own
    // substitution would sort every font on the system for the same answer.
    FcPattern* const pattern = FcNameParse(reinterpret_cast<FcChar8 const*>("Arial"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* const match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* family = nullptr;
    QString const substitute = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
        ? QString::fromUtf8(reinterpret_cast<char const*>(family))
        : QString("Arial");
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return substitute;
}

// Every form asks for the same family, and the answer takes the font database
// and fontconfig's matching a while, before the first window can show; the
// program's fonts do not change while it runs, so each family is looked up once.
QString AvailableFamily(QString const& wanted)
{
    static QHash<QString, QString> found;
    auto known = found.constFind(wanted);
    if (known == found.cend())
        known = found.insert(wanted, FamilyOnThisSystem(wanted));
    return *known;
}

QMargins FrameMargins(QWidget const& window)
{
    QRect const client = window.geometry();
    QRect const frame = window.frameGeometry();
    return { client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom() };
}

// How far a span starting at `start` of length `length` must move to end
// inside [low, high], without moving its start before `low`.
int ShiftInside(int start, int length, int low, int high)
{
    int const overflow = std::max(0, start + length - 1 - high);
    return std::max(low, start - overflow) - start;
}

// While a window is shown modally, watches the window it blocks, and brings
// the innermost modal window back whenever the blocked one is brought to the
// front. A window manager may minimise a modal window alone, or stack it
// below its owner; a Wayland compositor is not told that the window is modal
// at all, and gives the keyboard to the blocked window when it is clicked.
// The blocked window takes no input, and without this the keys would go
// nowhere and the player would have no way back to the window that does.
class ModalWayBack : public QObject {
public:
    explicit ModalWayBack(QWidget* blocked)
        : m_blocked(blocked)
    {
        if (m_blocked)
            m_blocked->installEventFilter(this);
    }
    ~ModalWayBack() override
    {
        if (m_blocked)
            m_blocked->removeEventFilter(this);
    }
    ModalWayBack(ModalWayBack const&) = delete;
    ModalWayBack& operator=(ModalWayBack const&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool const restored = event->type() == QEvent::WindowStateChange && !m_blocked->isMinimized();
        if (watched == m_blocked && (event->type() == QEvent::WindowActivate || restored))
            BringBack();
        return false;
    }

private:
    void BringBack() const
    {
        QWidget* const modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal->isMinimized())
            modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        modal->raise();
        // A compositor lets the window that has the keyboard hand it on, and
        // brings a minimised window back when it is activated so; the
        // toolkit's own request would carry no token, and be refused.
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            modal->activateWindow();
        else if (modal->windowHandle() && m_blocked->windowHandle())
            ActivateOnWayland(*modal->windowHandle(), *m_blocked->windowHandle());
    }

    QPointer<QWidget> m_blocked;
};

}

TForm::TForm()
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setAcceptDrops(true);
}

TForm::~TForm() = default;

std::string TForm::Caption() const
{
    return windowTitle().toStdString();
}

void TForm::SetCaption(std::string const& caption)
{
    QString const title = QString::fromStdString(caption);
    if (title == windowTitle())
        return;
    setWindowTitle(title);
    // The toolkit does not announce a new title itself, and a screen reader
    // would go on reading the old one.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void TForm::SetClientSize(int32_t width, int32_t height)
{
    resize(width, height);
}

void TForm::SetFont(std::string const& family, int32_t height)
{
    QFont font(AvailableFamily(QString::fromStdString(family)));
    // A designer's negative height counts the character without its internal
    // leading, which is what a pixel size means to the toolkit.
    font.setPixelSize(std::max(1, height < 0 ? -height : height));
    setFont(font);
}

void TForm::ShowModal()
{
    QWidget* const owner = Application->ModalOwner();
    // Only a dialog window tells the window manager whose it is; the frame's
    // buttons stay as they are.
    if (windowType() != Qt::Dialog)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    if (owner && owner != this) {
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();

    ModalWayBack const wayBack(owner != this ? owner : nullptr);
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void TForm::Show()
{
    QWidget* const owner = Application->ModalOwner();
    // A modal window leaves a window of its own unblocked, one of its
    // descendants by the transient parent.
    if (owner && owner != this) {
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm::AddShortCut(std::string const& keys, std::function<void()> action)
{
    auto* const shortcut = new QShortcut(QKeySequence(QString::fromStdString(keys)), this);
    connect(shortcut, &QShortcut::activated, this, [action = std::move(action)] { Application->Invoke(action); });
}

void TForm::setVisible(bool visible)
{
    if (visible && isHidden()) {
        Application->Fire(OnShow);
        if (AutoSize)
            ApplyAutoSize();
        if (!m_placed && Position == TPosition::poDesktopCenter)
            CentreOnDesktop();
        else if (m_placed)
            KeepWithinScreen();
        m_placed = true;
    }
    if (!visible && isVisible())
        m_frame = FrameMargins(*this);
    QWidget::setVisible(visible);
    if (!visible && m_modalLoop)
        m_modalLoop->quit();
}

void TForm::closeEvent(QCloseEvent* event)
{
    Application->Fire(OnClose);
    event->accept();
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    TakeDrop(*event);
}

void TForm::dragMoveEvent(QDragMoveEvent* event)
{
    TakeDrop(*event);
}

void TForm::dropEvent(QDropEvent* event)
{
    if (!TakeDrop(*event))
        return;
    QList<QUrl> const urls = event->mimeData()->urls();
    QMetaObject::invokeMethod(this, [this, urls] { Application->Fire(OnDropUrls, urls); }, Qt::QueuedConnection);
}

bool TForm::TakeDrop(QDropEvent& event) const
{
    if (!OnDropUrls || !event.mimeData()->hasUrls() || !event.possibleActions().testFlag(Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void TForm::ApplyAutoSize()
{
    QRect const extent = childrenRect();
    setFixedSize(std::max(0, extent.x() + extent.width()), std::max(0, extent.y() + extent.height()));
}

void TForm::CentreOnDesktop()
{
    QRect const desktop = screen()->virtualGeometry();
    // Before the first showing the frame is not known yet and the window's size
    // stands for it.
    QSize const window = frameGeometry().size();
    move(desktop.left() + std::max(0, (desktop.width() - window.width()) / 2),
        desktop.top() + std::max(0, (desktop.height() - window.height()) / 2));
}

void TForm::KeepWithinScreen()
{
    QRect const area = screen()->availableGeometry();
    QRect const outer = geometry().marginsAdded(m_frame);
    QPoint const shift(ShiftInside(outer.left(), outer.width(), area.left(), area.right()),
        ShiftInside(outer.top(), outer.height(), area.top(), area.bottom()));
    if (!shift.isNull())
        move(pos() + shift);
}
