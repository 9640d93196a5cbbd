// The demo folder's language: the project's own words for the texts the program draws (the game's
// data is absent here), and the list of those texts, found from the code and the data that name
// them, which the folder's writer and the tests hold the words to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/demo/files/language_files.hpp"

namespace zelk::test {

// Text k of the demo language in its source form (a blank the text starts or ends with written
// "\s"); a text without words of its own is numbered ("Text k").
std::string demo_language_message(std::uint32_t k);

// The computer drivers' names of the demo language: texts 1445 to 1624.
inline constexpr std::uint32_t first_driver_name = 1445, driver_name_count = 180;

// A lexicon text the program can draw, and where it is drawn.
struct DrawnText {
    std::uint32_t id = 0;
    std::string where;
};
// Every one of them, each id once (its first place), in the order of their ids.
const std::vector<DrawnText>& drawn_texts();

// The drawn texts a language leaves numbered, one "text N (where)" line each; empty when every
// drawn text has words.
std::string numbered_drawn_texts(MessageOf message);

// A language's lexicon source, checked as the folder's writer checks it: it compiles as the game
// compiles it, into its room, holding every message, and no drawn text of it is numbered; any of
// these failing throws std::logic_error naming the cause (the numbered texts by their ids).
std::string checked_lexicon_source(MessageOf message);

}  // namespace zelk::test
