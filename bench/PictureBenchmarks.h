// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Registers, for each picture file:
//   stream/<file name> (JPEG files) libjpeg-turbo alone reading the file and
//                      decoding every pixel into one reused row, as djpeg
//                      does: the least a decode of the file costs;
//   floor/<file name>  (JPEG files) libjpeg-turbo alone decoding the bytes,
//                      already in memory, into one whole-picture buffer;
//                      both with the memory of their first run as "peak_MB";
//   load/<file name>   the file to a bitmap ready to cut, through the game's
//                      own loading, with the ratio to the floor as "x_floor";
//   copy/<screen>/<tile size>/<file name>  one memcpy of the bytes of the
//                      tiles below, the floor of cutting;
//   cut/<screen>/<tile size>/<file name>  that bitmap into a tile list, for
//                      every screen and tile size, on the board the screen
//                      allows, with the ratio to the copy as "x_copy";
//                      "first_ms" is the first cut, into a list that has no
//                      memory of its own yet, "peak_MB" its memory;
//   deal/<file name>/<screen>/<tile size>  (JPEG files) the same from the
//                      picture loaded for the picture area, still compressed,
//                      with the ratio to the stream as "x_stream", what the
//                      deal adds to the cut as "decode_x_stream".
struct Screen {
    int32_t Width = 0;
    int32_t Height = 0;
};
void RegisterPictureBenchmarks(std::vector<std::string> const& fileNames, std::vector<Screen> const& screens);
