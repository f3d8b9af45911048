// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/GameUnit.h"
#include "ui/StartUnit.h"

#include "core/testing/ScriptedRandomSource.h"
#include "platform/graphics/TBitmap.h"
#include "platform/testing/GridMouse.h"
#include "platform/testing/TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

// Both windows as start-up creates them, the game window showing a 2 x 2 board
// of 16-pixel tiles whose shuffle swapped (0, 0) and (1, 1): those two cells
// are misplaced, (1, 0) and (0, 1) at home. The picture's pixels all differ,
// so every tile pixel shows where it came from.
class TwoByTwoGame : public testing::Test {
protected:
    static constexpr int32_t TileSize = 16;

    TwoByTwoGame()
        : m_random({ 0, 0, 1, 1 })
    {
        GameForm->GameRandom = &m_random;
        StartForm->SelectedImage->Picture().Assign(TBitmap(Picture));
        StartForm->Sizing.SetPicture(Picture.width(), Picture.height());
        StartForm->Sizing.TileSize = TileSize;
        StartForm->UpdateBoardSize();
        GameForm->show();
        GameForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(GameForm));
    }

    static void Click(int32_t col, int32_t row)
    {
        TDrawGrid& grid = *GameForm->MorvaneGrid;
        ClickAt(grid, CellCentre(grid, col, row));
    }

    static QImage MakePicture()
    {
        QImage picture(2 * TileSize, 2 * TileSize, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 8, y * 8, 255 - x * 4 - y * 3));
        }
        return picture;
    }

    QImage const Picture = MakePicture();
    ScriptedRandomSource m_random;
    // After the random source: the windows go before what they draw from.
    TestApplication m_application { StartForm, GameForm };
};
