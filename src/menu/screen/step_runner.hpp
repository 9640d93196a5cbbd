// Running one step list of a screen: each entry writes a menu or plain-slot value, runs a loop
// step or calls its callback, in order; the list answers 0 when it ran to its end, else the code
// of the checking callback that ended it.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/screen/window_record.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view fatal_error_trace = "a screen loop raises fatal error ";

// The name of a tag.
std::string_view step_tag_name(StepTag tag);

// The list of the selector (10..12 are empty without a leave question); Ok(code) or an error.
Result<std::uint8_t> run_screen_steps(const LoopDescriptor& descriptor, LoopContext& context, StepSelector selector);
// One list, as run_screen_steps runs it.
Result<std::uint8_t> run_step_list(StepList list, LoopContext& context);

// The picture rescaled onto the screen, then the picture buffer made the surface and glyph 160
// of the overlay glyph table drawn over it at (0, 0).
Status picture_to_screen(gfx::PathSource& picture, gfx::GfxOwner& gfx, const shell::WindowRecord& window, MenuOwner& menu);
// The second half of it, for a picture already rescaled onto the picture buffer.
Status show_rescaled_picture(gfx::GfxOwner& gfx, MenuOwner& menu);

}  // namespace zelk::menu
