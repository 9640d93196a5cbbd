/*
 * Maps a typed word to a small number by comparing it, trimmed and without regard to case, with a
 * short table.
 */
#include "video/encoder/choice_words.hpp"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "zelk/base/text/trim.hpp"

namespace zelk {
namespace {

// Only the text is put in lower case, so the table's words must be written that way.
std::uint8_t choose_video_word(std::string_view text, std::initializer_list<std::pair<std::string_view, std::uint8_t>> words,
                    std::uint8_t none) {
    const std::string_view trimmed = text::trim(text);
    for (const auto& [word, value] : words) {
        if (word.size() != trimmed.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            // tolower needs a non-negative value, hence the cast for bytes above 127.
            same = std::tolower(static_cast<unsigned char>(trimmed[i])) == word[i];
        }
        if (same) return value;
    }
    return none;
}

}  // namespace

std::uint8_t video::parse_quality(std::string_view text) {
    // "High" gives 2; 255 lies outside the valid range and marks an unknown word.
    return choose_video_word(text, {{"low", 0}, {"medium", 1}, {"high", 2}, {"best", 3}}, 255);
}

}  // namespace zelk
