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

// The words tesseract reads on a screenshot (run on the game's display), as it is and three times as
// large in black ink on white; none when it did not run.
std::optional<std::string> screen_words(const PlayedGame& game, const std::filesystem::path& picture);

// The numbered placeholders in a reading: "Text" and a number, as tesseract gives them.
std::vector<std::string> numbered_placeholders(std::string_view words);

}  // namespace zelk::test
