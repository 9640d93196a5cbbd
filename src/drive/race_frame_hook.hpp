// The race loop's frame hook: each frame step of the race draws the race frame (blend, car
// snapshots, shown cars, car sounds, views, overlays and skids) with the race's own blend records
// and the due steps' blend fraction.
#pragma once

#include <functional>
#include <memory>

#include "drive/race_records.hpp"
#include "hud/frame/frame_owner.hpp"
#include "hud/views/switches.hpp"
#include "race/frame_draw/session_view.hpp"
#include "scene/drawing/frame_rate.hpp"
#include "sound/car/car_sounds_all.hpp"

namespace zelk::drive {

// What the race frame keeps from one frame to the next, and how it draws.
struct RaceFrame {
    std::unique_ptr<race::FrameOwner> owner = race::new_frame_owner();
    race::FrameRecord record;
    race::ViewSettings settings = race::view_settings(0, 0);  // the process's switches; threads automatic
    bool smooth = false;  // blend the cars between their last two fixed steps
    // The car sounds of each frame, into the frame's noted drawing; none: the frame is silent.
    sound::CarSoundsContext* car_sounds = nullptr;
    // The views' course scenes drawn from the Session (their records kept from frame to frame);
    // none: the views draw no scene.
    std::unique_ptr<race::frame_draw::SessionViews> scenes;
    race::frame_draw::RaceViewWords view_words;
    // What the frame's texture steps paint and keep from frame to frame (the mud, the plates' kept
    // texts, the marked slots), lent to each frame's context while it draws.
    race::FrameTextures textures;
    // The frame's car-parts step, run before the texture step (so before the views draw their
    // cars) and again after a blend; none: the cars' parts records stay as they are.
    std::function<Status(Session&, race::FrameContext&)> car_parts;
    // Each view's car sharing before its shapes and effects; none: nothing is shared.
    std::function<Status(Session&, std::uint32_t car, const x87::Matrix4& view,
                         const race::frame_draw::ViewLight& light)>
        share_view_cars;
    // The race's draw pool (race::draw_pool), on which the views are drawn in parts; none: every
    // view on the game thread.
    race::DrawPool* pool = nullptr;
    // The frame-rate measure, once in sixteen frames.
    race::FrameRateState frame_rate;
    race::FrameRateRecord frame_rate_record;
};

// Sets the frame hook to draw the race frame; `frame` must outlive the race.
void use_race_frame(RaceHooks& hooks, RaceFrame& frame);

}  // namespace zelk::drive
