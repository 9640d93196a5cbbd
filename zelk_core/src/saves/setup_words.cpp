/*
 * Finds the first of six setup words that is above its limit and makes the message that names it.
 */
#include "zelk/core/saves/setup_words.hpp"

#include <fmt/format.h>

namespace zelk::saves::setup_words {

std::optional<WordPast> first_word_past(std::span<const std::uint32_t, 6> values) {
    // A value equal to its limit passes.
    for (std::size_t k = 0; k < words.size(); ++k)
        if (values[k] > words[k].limit) return WordPast{static_cast<Word>(k), values[k]};
    return std::nullopt;
}

std::string word_past_text(const WordPast& past) {
    const SetupWord& word = words[past.word];
    return fmt::format("its {} word {} is past {}", word.name, past.value, word.limit);
}

}  // namespace zelk::saves::setup_words
