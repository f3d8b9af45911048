// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/testing/TestApplication.h"
#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// The program as start-up leaves it: the start window and the hidden game
// window, fresh with the state they hold.
class StartWindow : public testing::Test {
protected:
    // The board sizes below are worked out for the offscreen platform's screen.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(800, 800));
    }

    // Picks entry `position` of the tile-size box with the arrow keys, as a
    // player can.
    static void ChooseTileSizeEntry(int position)
    {
        TComboBox& box = *StartForm->TileSizeCmbBox;
        while (box.currentIndex() != position)
            QTest::keyClick(&box, box.currentIndex() < position ? Qt::Key_Down : Qt::Key_Up);
    }

    // Writes a 1000 x 500 JPEG photo, red all over, at `path`: a 12 x 7 board
    // of 64-pixel tiles on the screen.
    static void WritePhoto(QString const& path)
    {
        QImage photo(1000, 500, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        ASSERT_TRUE(photo.save(path, "JPG"));
    }

    TestApplication application { StartForm, GameForm };
};
