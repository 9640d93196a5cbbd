// The car sharing of one view over the race's session: the viewed car's figures, matrices and
// words and every shown car's draw item, each written into its record of the marks settings, as
// the view's drawing and the marks' car pass read them.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "race/frame_draw/view_camera.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk {
struct Session;
}

namespace zelk::drive {

struct SharedCarState;

// The game's step of the heat and engine levels: (v - 75) / step, so that 100 per cent is the
// top level 7.
inline constexpr float marks_level_step = 3.125f;

// What a view hands the sharing: the car it shows, its view matrix and its light.
struct ViewShare {
    std::uint32_t viewed_car = 0;
    x87::Matrix4 view{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    race::frame_draw::ViewLight light{};
};

// drive::share_car_state over the session's car blocks, places, models and the viewed car's
// parts record: the shown cars are the race's cars up to the first without a place, car n's draw
// item going into marks record n. The view's light is its lens-flare word (kept only while the
// race's lens-flare option is on) and the two words after it, its screen point; the viewer words
// then give the marks settings the flare's strength and the light's place. Without handed-over
// marks settings nothing is shared and the refusal is "no marks settings".
Status share_view_cars(Session& session, SharedCarState& state, const ViewShare& view);

}  // namespace zelk::drive
