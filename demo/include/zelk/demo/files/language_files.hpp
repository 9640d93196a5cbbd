// A synthetic language of the game's shape: a lexicon source of 1,879 messages (one a line,
// labelled "T{k}"), a locale file ("LOCL", its number and locale value) and a game folder's
// language folder holding both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::test {

inline constexpr std::uint32_t language_messages = 1879;

// The text of message k in the default source: "Text {k}".
std::string numbered_message(std::uint32_t k);

// A source of `count` messages, message k being message(k) ("{}" for an empty one).
using MessageOf = std::string (*)(std::uint32_t);
std::string lexicon_source(std::uint32_t count = language_messages, MessageOf message = numbered_message);

// The 48 bytes of a locale file: "LOCL", the number in its ninth byte, the value in its 16th.
std::string locale_file(std::uint8_t number = 1, std::uint8_t value = 9);

}  // namespace zelk::test
