#include "ModalWindows.h"
#include "TOpenDialog.h"
#include "TestApplication.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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
        fileDialog.reject();
    });

    EXPECT_FALSE(dialog.Execute());

    EXPECT_EQ(filters, (QStringList { "Jpeg (*.jpg)", "bmp (*.bmp)" }));
    EXPECT_EQ(suffix, "jpg");
    EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(PictureDialog, acceptsATypedNameOfAFileThatDoesNotExistAddingTheDefaultExtension)
{
    QTemporaryDir directory;
    OnNextModalWindow([&](QWidget& window) {
        auto* const name = window.findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(name, directory.filePath("holiday"));
        QTest::keyClick(name, Qt::Key_Return);
    });

    ASSERT_TRUE(dialog.Execute());

    EXPECT_EQ(dialog.FileName(), directory.filePath("holiday.jpg").toStdString());
}

}
