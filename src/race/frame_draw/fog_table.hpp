// A view's fog table: the fog levels by depth step, built from the course preferences' fog
// fields, the map grid's value at the view's place and the view's two fog factors; the fog
// colour becomes render state 34.
#pragma once

#include <array>
#include <cstdint>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view fog_length_refused = "a fog table length of 0 or past 0x1000";

struct FogTable {
    session::BorrowFlag borrow = 0;
    std::array<std::uint8_t, 4096> levels{};
    std::uint32_t far_value = 0, end_value = 0, length = 0, colour = 0;
};

// The course preferences' fog fields.
struct FogPreferences {
    std::array<std::int32_t, 3> fog_colour{};  // red, green, blue
    std::int32_t fog_low = 0, fog_high = 0, fog_near = 0, fog_start = 0, fog_end = 0, fog_far = 0;
};

// The view record's fog fields.
struct FogView {
    std::uint32_t entry_count = 0;
    std::uint32_t factor_a = 0, factor_b = 0;
    std::uint32_t fog_colour = 0;  // 0xFF000000 | the colour, once built
};

// Fills the table for a view whose place samples `grid` on the map grid; refuses an entry count
// of 0 or past 512 with "a fog table length of 0 or past 0x1000", changing nothing.
Status build_fog_table(FogTable& table, FogView& view, const FogPreferences& prefs, std::int32_t grid,
                       draw_calls::DrawRecorder& recorder);

}  // namespace zelk::race
