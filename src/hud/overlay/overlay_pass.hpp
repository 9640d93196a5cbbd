// The overlay pass of a race frame: everything that lies over the drawn views, the HUD of every
// view (stage bar, countdown icon, gear, dial, map and its cars, markers, signs, time boxes, main
// time, place and readout), the separators between split-screen views and the course map in a
// three-player screen's free quarter. Every piece ends in HUD polygons that the batch places and
// records into the frame's noted drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hud/frame/frame_owner.hpp"
#include "hud/elements/pen.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

// The texture kind of each view's map disc.
inline constexpr std::array<std::int32_t, 4> disc_kinds{198, 199, 1009, 1010};

// The view layout (0 one view, 1 beside, 2 above, 3 and 4 views) and the split arrangement (255
// none) of the view count, the two-view layout word and the split_layout setting; three or four
// views take the camera's arrangement when a replay's camera code gives one.
struct ViewLayout {
    std::uint32_t layout = 0;
    std::uint8_t arrangement = 255;
};
ViewLayout overlay_layout(std::uint32_t views, std::uint32_t two_view_layout, std::uint32_t split_layout,
                       std::optional<std::uint8_t> camera_arrangement = std::nullopt);

// The arrangement a replay play-back's camera code gives: the byte of a code below 256 that
// decodes to a list of cars (`race::camera_kind`); none otherwise.
std::optional<std::uint8_t> camera_arrangement(Session& session);

// View i's rectangle (x, y, w, h) by the arrangement on a W x H screen of n views; none when the
// arrangement holds fewer views.
std::optional<std::array<std::uint32_t, 4>> arranged_rect(std::uint8_t arrangement, std::uint32_t views,
                                                          std::uint32_t view, std::uint32_t width,
                                                          std::uint32_t height);

Status draw_frame_overlays(Session& session, FrameContext& context);

}  // namespace zelk::race
