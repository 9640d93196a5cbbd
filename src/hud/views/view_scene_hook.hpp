// The frame's view scene step: each view the frame draws gets its course scene from the session
// (race::frame_draw::draw_session_view) through the viewed player's car, with the race's words
// the views read, and after it is drawn the mirror's copy and the marks' course step run.
#pragma once

#include "hud/frame/frame_owner.hpp"
#include "race/frame_draw/session_view.hpp"

namespace zelk::race {

// The frame's views draw the race's scenes from now on; `views` and `words` must outlive the
// frames drawn, and `words` is read anew each frame.
void use_view_scene(FrameContext& context, frame_draw::SessionViews& views, const frame_draw::RaceViewWords& words);

// Draws the view's scene: the drawing the context gives, else the race's scene from the session,
// else nothing (no car, no matrices reported).
Result<SceneReport> draw_view_scene(ViewWork& work, std::uint32_t draw_value);

// After a view is drawn: with the race's scenes, the mirror copy of a single view's picture, the
// marks' course step for the next drawing and the view's effects, then the view's last drawing;
// nothing without them.
Status after_view_drawn(Session& session, FrameContext& context, std::uint32_t view, bool single);

// The view's last drawing into the frame's main recorder (view slots 0..3; a blank view draws
// none of it): depth on and the texture filters; while the blocks store's loading word is set, one
// quad of the loading colour at alpha 128 over the view; last the texture filters again.
Status finish_view_frame(Session& session, FrameContext& context, std::uint32_t view);

}  // namespace zelk::race
