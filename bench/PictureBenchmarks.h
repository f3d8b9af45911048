// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Registers, for each picture file:
//   floor/<file name>  (JPEG files) libjpeg-turbo alone, for scale;
//   load/<file name>   the file to a bitmap ready to cut, through the game's
//                      own loading, with the ratio to the floor as "x_floor";
//   copy/<screen>/<tile size>/<file name>  one memcpy of the bytes of the
//                      tiles below, the floor of cutting;
//   cut/<screen>/<tile size>/<file name>  that bitmap into a tile list, for
//                      every screen and tile size, on the board the screen
//                      allows, with the ratio to the copy as "x_copy";
//                      "first_ms" is the first cut, into a list that has no
//                      memory of its own yet.
struct Screen {
    int32_t Width = 0;
    int32_t Height = 0;
};
void RegisterPictureBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens);
