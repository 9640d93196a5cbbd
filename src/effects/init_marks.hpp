// The marks set-up of a level load: the marks are handed their references into the game's tables,
// the kind tables are converted once, the stage picture becomes the stage mask, the shapes and
// splines are built, the sprite cells come from the course info's corner table, every car gets its
// starting marks values, and the noise and wobble tables, the windscreen tables, the quad
// templates, the kind records, the ground masks, the stage surface with the particle ring, the
// particles store and the lines are built before the effects clock is armed. A failing step ends
// the set-up with its error; what earlier steps wrote stays written.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/marks_frame.hpp"
#include "effects/shapes/turns.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

inline constexpr std::string_view kind_too_large = "a marks kind of 0x22 or more";
inline constexpr std::string_view no_marks_settings = "no marks settings";
inline constexpr std::string_view stage_picture_unread = "a picture the stage needs could not be read";
inline constexpr std::string_view no_stage_tables = "no stage tables handed to the marks";
inline constexpr std::string_view outside_course_info = "a read outside the course info";
inline constexpr std::string_view corner_table_size = "the corner table's bytes are not its size";

Status init_marks(Session& session, std::uint32_t seed, MarksFrame& frame);

namespace blocks {
// Every car's starting motion and displacement history and its pause of 8, cars 7 down to 0.
Status fill_car_marks_settings(marks::MarksBlock& block);
}  // namespace blocks

// The sprite cells' corner table read anew from the course info ("a read outside the course info"
// when it is too short; an absent table gives its own text).
Status read_corners(marks::MarksBlock& block, const SharedTable& info);

namespace setup {
// The live word (the first of four) of each of the 32 mark slots cleared.
void clear_mark_slot_words(marks::MarksBlock& block);
}  // namespace setup

// The magnitude of a 16-bit wrapped difference of two texel coordinates (-32768 gives 32768).
std::int32_t wrapped_extent(std::uint16_t a, std::uint16_t b);

// (i - x) rounded to f32.
using turns::int_minus_f32;

}  // namespace zelk::effects
