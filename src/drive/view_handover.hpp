// What the race start hands the car sharing, and each view's sharing after it: the input record
// of drive::share_car_state filled from the view and the race, in one place.
#pragma once

#include "drive/share_car_state.hpp"
#include "drive/share_marks_cars.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

// The view block's two light words the handover reads: the light's screen point (two 32-bit
// words) and its strength.
inline constexpr std::size_t view_block_light_place = 72;  // 64 bits
inline constexpr std::size_t view_block_light_strength = 80;

// Fills the sharing's input record, in this order: the frame's car drawing tables (the eight car
// records the marks and the drawing read, held by the caller); the view's matrix; the view's
// listener words; the race's lens-flare word; the view's light (its screen point and strength).
// The view's own light is the one its scene step found; a view without one (the race start's
// settling frames) takes the view block's light words. Borrows the view block (built on first
// use) and the race's settings only while it reads them.
void view_handover(drive::ShareInputs& in, Session& session, Image<marks_settings::size>& car_tables,
                   const drive::ViewShare& view);

}  // namespace zelk::race
