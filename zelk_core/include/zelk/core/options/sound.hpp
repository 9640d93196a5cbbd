// The `sound` table of the options document: sixteen required sound words, `film_volume`
// (64 when absent) and the flag `sound_in_background` (false when absent).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

inline constexpr std::size_t sound_word_count = 17;
inline constexpr std::size_t required_sound_words = 16;

// The keys of the seventeen words, in table order; `sound_in_background` follows them.
extern const std::array<std::string_view, sound_word_count> sound_word_keys;

struct Sound {
    std::array<std::uint32_t, sound_word_count> words{};
    bool sound_in_background = false;
    friend bool operator==(const Sound&, const Sound&) = default;
};

Read<Sound> read_sound(const Value& value);
void write_sound(Table& document, const Sound& sound);

}  // namespace zelk::options::document
