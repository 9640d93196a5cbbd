// The clipping of an effect quad (vertices 0 to 3 of the recorder's quad block) before it is drawn
// as one fan: with the marks' clip mode 1 against the view's rectangle (plain f32 arithmetic),
// else against the one boundary of the split screen's half that the drawn view covers (the
// settings' view part 1 to 4; any other part leaves the quad as it is). The clipped polygon is
// written back from vertex 0 with its count as the fan's vertex count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

inline constexpr std::string_view null_marks_settings = "null marks settings";

// The view's rectangle on the screen: its corner, width and height.
struct ViewRect {
    std::int32_t x0 = 0, y0 = 0, width = 0, height = 0;
};

// Ok(true): nothing is left to draw, the block and the count as they were. Ok(false): draw the
// block's first `fan_vertices` vertices. "null marks settings" while the marks are not set up,
// "no marks settings" without the settings.
Result<bool> clip_quad(marks::MarksBlock& block, draw_calls::DrawRecorder& recorder, const ViewRect& rect,
                       std::uint32_t& fan_vertices);

}  // namespace zelk::effects
