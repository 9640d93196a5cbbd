// The Rivals page: the race's ninety rivals with their names and their times at the split and
// at the finish.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "physics/course/split_ranking.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::dev_window {

// A time in hundredths as minutes, seconds and hundredths: "2:03.45".
std::string hundredths_text(std::uint32_t t);
// The text id a rival's name entry stands for: its id when bit 0 of the kind byte is set, else
// the name number n's id 0x755784 + 32 n.
std::uint32_t rival_name_id(const physics::FieldName& entry);
// Bytes taken as ISO 8859-1 characters, in UTF-8.
std::string latin1_to_utf8(std::string_view bytes);
// A rival's name: the id's text, empty when it cannot be made (the lexicon's refusal or its
// absence logged once in the run).
std::string rival_name(const string_table::TextContext& texts, const physics::FieldName& entry);

void draw_rivals_page(const physics::SplitRanking& rivals, const string_table::TextContext& texts);

}  // namespace zelk::dev_window
