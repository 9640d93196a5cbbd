// The game's own screenshots in the played tests: keypad 0 typed on a screen that takes it writes
// the screen picture as the next numbered PNG under savedata/snapshot (the folder's settings text
// switches the key on), and the test waits for that new file, never for a time, and decodes it
// into a grab of the 800 x 600 picture (so the picture_ink helpers read it at its own places).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// A screenshot's bytes (an 8-bit RGB PNG of one data chunk) as a grab; none when the file does
// not decode (one still being written, or not a screenshot).
std::optional<ScreenGrab> decode_snapshot(std::span<const std::uint8_t> png);

// The numbered screenshots under the folder's savedata/snapshot, highest number last.
std::vector<std::filesystem::path> snapshot_files(const std::filesystem::path& folder);

// Types keypad 0 (typed again while no new file comes of it, as a key typed while a screen opens
// is lost) and waits for the new screenshot; none, with why in `why`, when none came.
std::optional<ScreenGrab> snapshot(PlayedGame& game, const std::filesystem::path& folder, std::string* why = nullptr);

// Shots taken one after another until one shows what the test waits for (a screen still fading
// in, or one whose frame the key came before, shows it on a later one); up to `shots` of them, the
// last one given back when none showed it (`why` then says so).
std::optional<ScreenGrab> snapshot_until(PlayedGame& game, const std::filesystem::path& folder,
                                         const std::function<bool(const ScreenGrab&)>& shows, std::string* why = nullptr,
                                         int shots = 8);

}  // namespace zelk::test
