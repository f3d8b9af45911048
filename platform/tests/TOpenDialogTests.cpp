#include "FileDialogInput.h"
#include "ModalWindows.h"
#include "TOpenDialog.h"
#include "TestApplication.h"

#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureDialog : public testing::Test {
protected:
    PictureDialog()
    {
        dialog.Filter = "Jpeg|*.jpg|bmp|*.bmp";
        dialog.DefaultExt = "*.jpg";
    }

    TestApplication application;
    TOpenDialog dialog;
};

TEST_F(PictureDialog, offersTheFiltersInOrderAndReturnsFalseWhenCancelled)
{
    QStringList filters;
    QString suffix;
    OnNextModalWindow([&](QWidget& window) {
        auto& fileDialog = dynamic_cast<QFileDialog&>(window);
        filters = fileDialog.nameFilters();
        suffix = fileDialog.defaultSuffix();
        AnswerFileDialog(window, "");
    });

    EXPECT_FALSE(dialog.Execute());

    EXPECT_EQ(filters, (QStringList { "Jpeg (*.jpg)", "bmp (*.bmp)" }));
    EXPECT_EQ(suffix, "jpg");
    EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(PictureDialog, acceptsATypedNameOfAFileThatDoesNotExistAddingTheDefaultExtension)
{
    QTemporaryDir directory;
    OnNextModalWindow([&](QWidget& window) { AnswerFileDialog(window, directory.filePath("holiday")); });

    ASSERT_TRUE(dialog.Execute());

    EXPECT_EQ(dialog.FileName(), directory.filePath("holiday.jpg").toStdString());
}

}
