// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/FileDialogInput.h"
#include "platform/testing/ModalWindows.h"
#include "platform/testing/TestApplication.h"
#include "platform/widgets/TOpenDialog.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the open dialog through Execute and checks the filters it offers, the name it returns and
// the way it closes. Each test sets up a ModalWindowAnswer first, because its handler has to act
// on the window while Execute is still running; what the handler captures is checked after Execute
// returns.
class PictureDialog : public testing::Test {
protected:
    PictureDialog()
    {
        dialog.Filter = "Jpeg|*.jpg|bmp|*.bmp";
        dialog.DefaultExt = "*.jpg";
    }

    // Members are built in order of declaration, so the application object exists before the
    // dialog and outlives it.
    TestApplication application;
    TOpenDialog dialog;
};

TEST_F(PictureDialog, offersTheFiltersInOrderAndReturnsFalseWhenCancelled)
{
    QStringList filters;
    ModalWindowAnswer const answer([&](QWidget& window) {
        filters = dynamic_cast<QFileDialog&>(window).nameFilters();
        // The empty name makes the dialog end without a choice, so Execute returns false.
        AnswerFileDialog(window, "");
    });

    EXPECT_FALSE(dialog.Execute());

    EXPECT_EQ(filters, (QStringList { "Jpeg (*.jpg)", "bmp (*.bmp)" }));
    EXPECT_EQ(dialog.FileName(), "");
}

// Any name may be typed; the default extension goes only to a name that has
// none and names no existing file.
TEST_F(PictureDialog, addsTheDefaultExtensionOnlyToANameWithoutOneThatNamesNoFile)
{
    struct Case {
        QString Typed;
        QStringList Existing; // files beside it
        QString Opened;
    };
    // "sky" beside only "sky.jpg" opens "sky.jpg", but once a file "sky" exists the exact name
    // wins. The bare dot of "photo." already counts as an extension.
    for (Case const& c : std::vector<Case> {
             { "holiday", {}, "holiday.jpg" },
             { "sky", { "sky" }, "sky" },
             { "sky", { "sky", "sky.jpg" }, "sky" },
             { "sky", { "sky.jpg" }, "sky.jpg" },
             { "photo.png", {}, "photo.png" },
             { "photo.", {}, "photo." },
         }) {
        // A new folder for each case keeps one case's files from deciding the next.
        QTemporaryDir directory;
        for (QString const& name : c.Existing)
            ASSERT_TRUE(QFile(directory.filePath(name)).open(QIODevice::WriteOnly));
        ModalWindowAnswer const answer([&](QWidget& window) { AnswerFileDialog(window, directory.filePath(c.Typed)); });

        ASSERT_TRUE(dialog.Execute()) << c.Typed.toStdString();

        EXPECT_EQ(dialog.FileName(), directory.filePath(c.Opened).toStdString())
            << c.Typed.toStdString() << " beside " << c.Existing.join(", ").toStdString();
    }
}

// Notes which pop-up is open when the watched window hides.
class PopupAtHide : public QObject {
public:
    // Null before any hide as well as when no pop-up was open; Seen tells the two apart.
    QWidget* Open = nullptr;
    bool Seen = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the first hide counts, so a later one cannot overwrite what was noted.
        if (event->type() == QEvent::Hide && !Seen) {
            Seen = true;
            Open = QApplication::activePopupWidget();
        }
        return false;
    }
};

// The completion list of the file name can still be open when Return accepts
// the dialog; the owner must not get the focus back while it is.
TEST_F(PictureDialog, closesItsPopUpsBeforeItHidesAndBelongsToTheWindowThatOpenedIt)
{
    TForm* owner = nullptr;
    application->CreateForm(owner);
    owner->show();
    QTemporaryDir directory;
    QWidget* parent = nullptr;
    PopupAtHide watcher;
    ModalWindowAnswer const answer([&](QWidget& window) {
        auto& fileDialog = dynamic_cast<QFileDialog&>(window);
        parent = fileDialog.parentWidget();
        TypeFileName(fileDialog, directory.filePath("holiday.jpg"));
        // A menu takes the place of the completion list, since Qt reports it as the active pop-up
        // too.
        auto* const completions = new QMenu(&fileDialog);
        completions->addAction("holiday.jpg");
        completions->popup(fileDialog.mapToGlobal(QPoint(10, 10)));
        ASSERT_EQ(QApplication::activePopupWidget(), completions);
        fileDialog.installEventFilter(&watcher);
        // QFileDialog makes accept protected, so it is called through the base class; being
        // virtual, it still runs the file dialog's own version.
        static_cast<QDialog&>(fileDialog).accept();
    });

    ASSERT_TRUE(dialog.Execute());

    EXPECT_TRUE(watcher.Seen);
    EXPECT_EQ(watcher.Open, nullptr);
    EXPECT_EQ(parent, owner);
}

}
