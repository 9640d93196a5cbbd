// The frame's view scene step: each view the frame draws takes its player's car block into its
// slot and gets its course scene from the session (race::frame_draw::draw_session_view), with
// the race's words the views read.
#pragma once

#include <functional>

#include "hud/frame/frame_owner.hpp"
#include "race/frame_draw/session_view.hpp"

namespace zelk::race {

// Sets the scene steps' view drawing and the after-drawing step (the mirror copy); `views` and
// `words` must outlive the frames drawn, and `words` is read anew each frame.
void use_view_scene(SceneSteps& steps, frame_draw::SessionViews& views, const frame_draw::RaceViewWords& words);

}  // namespace zelk::race
