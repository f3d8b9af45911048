// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QEventLoop;

// Where a form appears when it is shown for the first time.
enum class TPosition {
    poDesigned,      // where it was placed (move) before showing
    poDesktopCenter, // centred on the virtual desktop that spans all monitors
};

// A top-level window of the program. A form class derives from it, creates its
// controls as children in its constructor and assigns the events. Its face is
// the palette's window colour.
//
// Events run through Application->Invoke, so an error in one is shown in the
// error box and the form carries on.
//
// Assistive technology (a screen reader) sees a form as a frame named by its
// caption, and hears when the caption changes.
class TForm : public QWidget {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;
    // Shown in the title bar; a change is announced to assistive technology.
    void SetCaption(std::string const& caption);

    void SetClientSize(int32_t width, int32_t height);

    // The font of the form and of every control on it. A negative height is the
    // character height in pixels, as the form designer writes it; a family the
    // system lacks becomes the system's sans-serif, one with Arial's widths
    // where there is one.
    void SetFont(std::string const& family, int32_t height);

    // On: each time the form is shown, after OnShow, its client area takes
    // exactly the extent of its visible controls (from the client origin to
    // their furthest right and bottom edges), and the user cannot resize it.
    bool AutoSize = false;

    // Applies to the first showing only: later showings open where the form
    // was last, moved in just far enough to lie wholly inside the screen's
    // available area (its frame included) when its new size would reach past it.
    TPosition Position = TPosition::poDesigned;

    // Shows the form and returns when it has been closed. Until then every
    // other window of the program is disabled for input. The form belongs to
    // Application->ModalOwner() meanwhile: the window manager keeps it above
    // that window and gives that window the focus back when it closes.
    //
    // Its frame keeps its minimise and maximise buttons. Whatever a window
    // manager then lets the player do with it, the way back is the window it
    // blocks: while it is open, that window brought to the front (activated,
    // or restored from its minimised state) brings the innermost modal window
    // back too, restored, raised and active.
    void ShowModal();

    // Shows the form without blocking any other window, as a window of
    // Application->ModalOwner(): the window manager keeps it above that
    // window, and it takes input even while that window is modal. A form
    // shown already comes to the front, restored and active.
    void Show();

    // Runs `action` through Application->Invoke when `keys` ("Ctrl+O") are
    // pressed while this form is the active window, whichever control has the
    // focus.
    void AddShortCut(std::string const& keys, std::function<void()> action);

    // Run by TApplication::CreateForm once the form has been constructed.
    std::function<void()> OnCreate;
    // Run before the form appears, before AutoSize and Position are applied. The
    // form opens even when OnShow fails.
    std::function<void()> OnShow;
    // Run when the form is closed by the user or by close().
    std::function<void()> OnClose;
    // Run with the URLs dropped onto the form (a file manager's files come as
    // local-file URLs) once the drop has ended, so that the program they came
    // from is not kept waiting for the work or for a message to be closed.
    // While it is unassigned the form takes no drop. A drop is taken as a
    // copy: the files are only read, never moved away.
    std::function<void(QList<QUrl> const& urls)> OnDropUrls;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ApplyAutoSize();
    void CentreOnDesktop();
    void KeepWithinScreen();
    // Accepts `event` as a copy when the form takes drops and it carries URLs;
    // returns whether it did.
    bool TakeDrop(QDropEvent& event) const;

    bool m_placed = false;
    // The window manager's frame around the client area when the form was
    // last shown; none until then, and none without a window manager.
    QMargins m_frame;
    QEventLoop* m_modalLoop = nullptr;
};
