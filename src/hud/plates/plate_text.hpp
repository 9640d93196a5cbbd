// The text a name plate shows: a text id resolved as every game text is (added, made, driver's
// name, lexicon) into the plate text buffer of 1,024 bytes, NUL-ended.
#pragma once

#include <cstddef>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::race {

inline constexpr std::size_t plate_buffer_size = 1024;
inline constexpr std::size_t plate_text_room = plate_buffer_size - 1;  // the NUL takes the last byte

// The id's text, cut to 1,023 bytes: driver names are player data and may be longer than the
// buffer, so a long text loses its end rather than running past it. A made-text or driver-name
// failure comes back as it is.
Result<std::string> plate_text(const string_table::TextContext& texts, strings::TextId id);

}  // namespace zelk::race
