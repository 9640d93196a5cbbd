// The words of a screenshot as a reader sees them: tesseract's reading of the PNG the game wrote,
// and the numbered placeholders ("Text 536") among them, which a screen of the demo folder never
// shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// The words tesseract reads on a screenshot (run on the game's display), three times as large as
// it is and in black ink on white; none when it did not run or the file is no screenshot.
std::optional<std::string> screen_words(const PlayedGame& game, const std::filesystem::path& picture);
// The same of a grab of the screen, its pictures written into `folder` for the reading.
std::optional<std::string> screen_words(const PlayedGame& game, const ScreenGrab& grab, const std::filesystem::path& folder);

// The numbered placeholders in a reading: "Text" and a number, as tesseract gives them.
std::vector<std::string> numbered_placeholders(std::string_view words);

}  // namespace zelk::test
