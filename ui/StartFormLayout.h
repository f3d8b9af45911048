// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The start window as designed: its client size and place, and where its
// controls lie in its client area (the picture relative to its panel). The
// labels size themselves to their text, so only their place is given. The
// window is built from these, and the end-to-end test finds the controls by
// them.
namespace StartFormLayout {

// The designed window is 346 x 343 with a Windows frame around this client
// area; the window manager adds its own frame here.
inline constexpr QSize ClientSize(338, 316);
inline constexpr QPoint Place(192, 107);

inline constexpr QRect Panel1(8, 8, 322, 242);
inline constexpr QRect SelectedImage(1, 1, 320, 240);
inline constexpr QPoint Label1(8, 264);
inline constexpr QPoint SizeLbl(112, 264);
inline constexpr QRect StartBtn(256, 256, 75, 25);
inline constexpr QPoint Label3(8, 288);
inline constexpr QRect TileSizeCmbBox(112, 288, 89, 21);
inline constexpr QPoint Label2(208, 288);
inline constexpr QPoint TileLbl(288, 288);

}
