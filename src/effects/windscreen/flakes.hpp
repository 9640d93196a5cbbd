// The windscreen flakes: up to 2,048 flakes that settle on the glass of the car whose view is
// drawn, stay where they land, fade over four seconds of race time and are cleared by the screen
// mask or the sweeping shapes; each is one quad on the windscreen plane. The frame also runs the
// windscreen game. From the flakes' set-up to the end of their loop the rounding is toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/windscreen/shadow_view.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

inline constexpr std::string_view flake_cursor_off = "a windscreen flake cursor off the items";

// A flake's slot among the flakes' records: 28 bytes of x, y, live, stamp, age, picture offset
// and second offset.
namespace flake_at {
inline constexpr std::size_t x = 0, y = 4, live = 8, stamp = 12, age = 16, picture = 20, second = 24, bytes = 28;
}

Status windscreen_flakes_frame(Session& session, const ShadowView& view);
// The flakes' draw states and quad template with the texture box (ua, va, ub, vb).
void windscreen_flakes_setup(const ShadowView& view, marks::MarksBlock& block, const std::array<float, 4>& box);
Status new_windscreen_flake(marks::MarksBlock& block, float race_value);
Status sweep_flakes(marks::MarksBlock& block);

// The flake's colour of its age: (not k) << 24 with k the age over the fade divisor.
std::uint32_t flake_colour(std::int32_t age, float fade_divisor);

}  // namespace zelk::effects
