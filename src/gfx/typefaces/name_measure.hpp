// The width of a name as one of the numbered typefaces draws it, for the panels that put a picture
// or a cursor straight after a player's name.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view name_measure_slot_refused = "a typeface slot past 62";

// The name's bytes (up to a NUL, which is added when missing) measured from x in typeface slot n
// (at most 62) of the sink's store, on a measuring copy: the slot's record is left as it was.
Result<std::uint32_t> measure_name_texts(TextSink& sink, std::uint32_t slot, TextBytes name, std::int32_t x);

}  // namespace zelk::gfx
