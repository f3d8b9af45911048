#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Registers, for each picture file:
//   floor/<file name>  (JPEG files) libjpeg-turbo alone, for scale;
//   load/<file name>   the file to a bitmap ready to cut, through the game's
//                      own loading, with the ratio to the floor as "x_floor";
//   cut/<tile size>/<file name>  that bitmap into a tile list, for every
//                      tile size, on the board a screen of the given size
//                      allows; "first_ms" is the first cut, into a list that
//                      has no memory of its own yet.
void RegisterPictureBenchmarks(std::vector<std::string> const& fileNames, int32_t screenWidth, int32_t screenHeight);
