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

// After a view is drawn: with the race's scenes, the mirror copy of a single view's picture and
// the marks' course step for the next drawing; nothing without them.
Status after_view_drawn(Session& session, FrameContext& context, std::uint32_t view, bool single);

}  // namespace zelk::race
