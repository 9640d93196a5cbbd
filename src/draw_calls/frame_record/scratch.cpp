/*
 * Formats a Scratch's four clipping counts as one line of text; doubled braces print as single
 * ones.
 */
#include "draw_calls/frame_record/scratch.hpp"

#include <fmt/format.h>

namespace zelk::gfx {

std::string scratch_text(const Scratch& s) {
    return fmt::format("Scratch {{ left_skip: {}, visible_w: {}, top_skip: {}, rows_left: {} }}", s.left_skip,
                       s.visible_w, s.top_skip, s.rows_left);
}

}  // namespace zelk::gfx
