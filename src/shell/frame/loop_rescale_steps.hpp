// The full-screen picture step's steps bound to a game loop: its window events and its frame
// through the loop handles.
#pragma once

#include "gfx/scaling/rescale_to_surface.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::gfx {

// The steps as a game loop runs them: its window events and its frame through the loop handles,
// the fonts built once their palette is set, and the title of text 192 in typeface slot 56 at
// (790, 47). The copy of an unchanged picture onto the window is left unset until the renderer's
// wash lands. The steps refer to the arguments, which must outlive the call they are used for.
RescaleSteps loop_rescale_steps(shell::LoopHandles& handles, const string_table::TextContext& texts,
                                GameTextBuffer& buffer);

}  // namespace zelk::gfx
