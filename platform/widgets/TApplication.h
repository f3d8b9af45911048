// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/TForm.h"

#include <QIcon>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QApplication;
class QLocale;
class QTranslator;

enum class TMessageBoxIcon { None, Error };

// The program's application object: its title, its forms, the message loop and
// the one place where errors raised in event handlers are caught and shown.
// Exactly one exists at a time; it is reachable as `Application`.
class TApplication {
public:
    // Makes this object `Application` and opens the toolkit's application on
    // the display, unless one already exists (a test's), which is then used as
    // it is. When no display can be opened, prints one line to stderr and ends
    // the program with status 1 instead of the toolkit's abort. Loads the
    // toolkit's translation for the system's language where one is installed
    // (see SetToolkitLanguage).
    TApplication(int& argc, char** argv);
    // Destroys the forms, newest first, setting each one's variable to nullptr,
    // then the toolkit's application if this object opened it.
    ~TApplication();
    TApplication(TApplication const&) = delete;
    TApplication& operator=(TApplication const&) = delete;

    // The program's name for the user: the caption of every message box and
    // the name the desktop groups the windows under.
    std::string const& Title() const { return m_title; }
    void SetTitle(std::string title);

    // The icon of every window.
    void SetIcon(QIcon const& icon);

    // The language of the toolkit's own texts (the file dialog, the buttons of
    // the message boxes), for a program that speaks another language than the
    // system's: the toolkit's installed translation for `language` replaces
    // the one loaded before; without one, its texts are as written (English).
    void SetToolkitLanguage(QLocale const& language);

    // The program's desktop entry, by its name without ".desktop". A Wayland
    // desktop knows a window by this name (its app_id) and shows the entry's
    // icon and name for it in the dock and the task switcher; an X11 desktop
    // matches the entry by the windows' class, the title, instead.
    void SetDesktopEntry(std::string const& name);

    // Creates a form of class FormClass, stores it in `reference` before its
    // OnCreate runs, and keeps it until the application ends, when `reference`
    // becomes nullptr again; so `reference` (a unit-level variable, as a rule)
    // must outlive the application. The first form created becomes the main
    // form; the others stay hidden until shown.
    template <typename FormClass>
    void CreateForm(FormClass*& reference)
    {
        auto form = std::make_unique<FormClass>();
        reference = form.get();
        AddForm(std::move(form), [&reference] { reference = nullptr; });
    }

    TForm* MainForm() const { return m_mainForm; }

    // The window a new modal window belongs to: the innermost modal window
    // still open, else the main form. The window manager keeps a window with
    // its owner (stacked above it, minimised with it) and gives the owner the
    // focus back when the window closes.
    QWidget* ModalOwner() const;

    // Shows the main form and runs the message loop until the main form closes
    // or Terminate is called; returns the loop's exit status.
    int Run();
    void Terminate();
    // Ends the program as the player closing the main form does: every modal
    // window still open over it is closed first, the innermost first, each as
    // its own close button would (a form's OnClose runs), then the main form.
    void CloseMainForm();

    // Runs one call from the toolkit into the program's own code. An exception
    // escaping `call` ends it and is shown in the error box, so none ever
    // unwinds through the toolkit's event dispatch; the loop then goes on.
    template <typename Call>
    void Invoke(Call&& call) noexcept
    {
        try {
            std::forward<Call>(call)();
        } catch (...) {
            ShowException(std::current_exception());
        }
    }

    // Fires an event through Invoke when the owner has assigned it.
    template <typename... Params, typename... Args>
    void Fire(std::function<void(Params...)> const& event, Args&&... args) noexcept
    {
        if (event)
            Invoke([&] { event(std::forward<Args>(args)...); });
    }

    // Shows a modal box titled with Title(), with the given icon, `text` and one
    // OK button, centred on the screen and owned by ModalOwner(), and returns
    // when the user has closed it. Tests replace it to record the boxes instead
    // of waiting for a user.
    std::function<void(TMessageBoxIcon icon, std::string const& text)> MessageBox;

private:
    struct OwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> Forget; // sets the form's variable to nullptr
    };

    void AddForm(std::unique_ptr<TForm> form, std::function<void()> forget);
    void ShowException(std::exception_ptr error);

    std::unique_ptr<QApplication> m_ownApplication;
    // The toolkit's own texts (dialog buttons, the file dialog) in the user's
    // language; the program's own texts are the program's to translate.
    std::unique_ptr<QTranslator> m_toolkitTexts;
    std::vector<OwnedForm> m_forms;
    TForm* m_mainForm = nullptr;
    std::string m_title;
};

// The one application object while it exists, else nullptr.
extern TApplication* Application;

// Shows `text` in a message box with no icon and one OK button, titled with the
// application's title, and waits until the user closes it.
void ShowMessage(std::string const& text);
