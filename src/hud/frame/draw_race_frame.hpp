// One race frame: the blend of the cars between their last two fixed steps, the car snapshots,
// the check of the view set-up and the frame flag words, then the frame's steps in a fixed order
// (shown cars, car sounds, the view slots' places, the frame textures, the views, the after-views
// step), and last the cars' own state put back and the snapshots ended. The first error ends the
// frame; the cars are put back and the snapshots ended on that way out too.
#pragma once

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view null_view_block = "a null view block";
inline constexpr std::string_view wanted_slot_past = "a wanted texture's slot past g_slotWantedTextures";

Status draw_race_frame(Session& session, FrameContext& context);

namespace blend {
// Puts the listed cars back, takes the snapshots again, runs the car parts step on the restored
// cars and ends the snapshots; success at once for an empty list.
Status undo_frame_blend(Session& session, BlendList& list, FrameContext& context);
}  // namespace blend

// What a view slot's place is scaled with this frame: the frame owner's view-size values, the
// frame's screen, the scene work's depth word and the view record's view scale.
scene::MirrorInputs place_inputs(Session& session, FrameContext& context);

// Resets the place of a view slot to the whole screen and scales it.
void reset_overlay_place(Session& session, FrameContext& context, ViewSlot& slot);

}  // namespace zelk::race
