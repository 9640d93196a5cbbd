#include "zelk/test/screen_words.hpp"

#include <regex>

namespace zelk::test {

std::optional<std::string> screen_words(const PlayedGame& game, const std::filesystem::path& picture) {
    return game.tool_output({"tesseract", picture.string(), "stdout", "--psm", "11"});
}

std::vector<std::string> numbered_placeholders(std::string_view words) {
    // The reader may join the number to the word or split it off by a line.
    static const std::regex placeholder(R"(T[eo]xt\s*[0-9]+)");
    std::vector<std::string> found;
    const std::string text(words);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

}  // namespace zelk::test
