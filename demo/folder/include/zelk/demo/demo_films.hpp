// The demo folder's two intro films, where the menus' first two film paths lead: an MPEG-1
// program stream that ffmpeg makes (a test picture and a sine sound) and an AVI of IV41 pictures
// that the tests' own writer makes, each picture sent whole through the escape codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "zelk/demo/files/mpeg_video_tools.hpp"

namespace zelk::test {

// Below the folder, as the front end's film paths resolve (the AVI goes by its bytes, not its name).
inline constexpr std::string_view demo_mpeg_film_path = "files/fmv/intro.mpg";
inline constexpr std::string_view demo_avi_film_path = "files/fmv/logo1.mpg";

// The MPEG film: 352 x 240, 25 pictures a second for 3 s (or as long as asked), with a
// two-channel MP2 sine sound.
inline constexpr std::uint32_t demo_mpeg_width = 352, demo_mpeg_height = 240, demo_mpeg_pictures = 75;
MpegFilmRecipe demo_mpeg_recipe(std::uint32_t seconds = 3);

// The AVI film: 160 x 120 at 66666 us a picture, each picture a gradient of its own; a longer
// film goes through them a number of rounds.
inline constexpr std::uint32_t demo_avi_width = 160, demo_avi_height = 120, demo_avi_pictures = 10;
std::vector<std::uint8_t> demo_avi_film(std::uint32_t rounds = 1);

// Writes the AVI film below the folder, and the MPEG one when ffmpeg made it (its scratch files go
// into a folder of their own); whether the MPEG one was written. Longer films (the MPEG one's
// seconds, the AVI one's rounds) are for runs where only a key may end a film in time.
bool write_demo_films(const std::filesystem::path& folder, std::uint32_t mpeg_seconds = 3, std::uint32_t avi_rounds = 1);

}  // namespace zelk::test
