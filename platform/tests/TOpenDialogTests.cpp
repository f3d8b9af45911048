/*
 * Drives the open dialog through a real modal file dialog and checks the filters it offers and the
 * file name it returns. Execute blocks until the window closes, so each test registers its answer
 * with OnNextModalWindow beforehand, and the callback then fills in or cancels the dialog from
 * inside that call.
 */
#include "FileDialogInput.h"
#include "ModalWindows.h"
#include "TOpenDialog.h"
#include "TestApplication.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class PictureDialog : public testing::Test {
protected:
    PictureDialog()
    {
        dialog.Filter = "Jpeg|*.jpg|bmp|*.bmp";
        dialog.DefaultExt = "*.jpg";
    }

    // Declared before the dialog, so it is built first and destroyed last.
    TestApplication application;
    TOpenDialog dialog;
};

TEST_F(PictureDialog, offersTheFiltersInOrderAndReturnsFalseWhenCancelled)
{
    QStringList filters;
    OnNextModalWindow([&](QWidget& window) {
        filters = dynamic_cast<QFileDialog&>(window).nameFilters();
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
    // The three "sky" rows settle the precedence: an existing "sky" wins even beside "sky.jpg",
    // and the extension is added only when "sky" itself is absent.
    for (Case const& c : std::vector<Case> {
             { "holiday", {}, "holiday.jpg" },
             { "sky", { "sky" }, "sky" },
             { "sky", { "sky", "sky.jpg" }, "sky" },
             { "sky", { "sky.jpg" }, "sky.jpg" },
             { "photo.png", {}, "photo.png" },
             { "photo.", {}, "photo." },
         }) {
        // A fresh directory for each case keeps the files of one from deciding the next.
        QTemporaryDir directory;
        for (QString const& name : c.Existing)
            ASSERT_TRUE(QFile(directory.filePath(name)).open(QIODevice::WriteOnly));
        OnNextModalWindow([&](QWidget& window) { AnswerFileDialog(window, directory.filePath(c.Typed)); });

        ASSERT_TRUE(dialog.Execute()) << c.Typed.toStdString();

        EXPECT_EQ(dialog.FileName(), directory.filePath(c.Opened).toStdString())
            << c.Typed.toStdString() << " beside " << c.Existing.join(", ").toStdString();
    }
}

}
