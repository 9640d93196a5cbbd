// A view's place on the screen: its size and origin, its clip rectangle and the projection's
// scale and centre, worked out from the screen size, the view's depth word and the view scale.
// The place lives in the view cell of the view's plain slot (the view slot's own, or a worker's
// copy of it). The main view's place is set when the race's screen is set up; every view and
// mirror place is scaled again when the frame arranges its views.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {

// The 26 words of a plain slot's view cell, in the cell's order.
struct ViewPlace {
    std::array<std::int32_t, 4> clip{};   // top, bottom, left, right
    std::array<float, 4> clip_f{};        // the same as floats
    std::int32_t origin_x = 0, origin_y = 0;
    std::uint32_t width = 0, height = 0;
    std::int32_t centre_x = 0, centre_y = 0;
    float centre_x_f = 0.0f, centre_y_f = 0.0f;
    float origin_x_f = 0.0f, origin_y_f = 0.0f;
    std::array<std::int32_t, 2> shift_words{};
    std::int32_t scale_word = 256;
    float g = 0.0f;      // projection scale
    float o = 0.0f;      // view depth scale
    float inverse_o = 0.0f;
    std::array<std::int32_t, 2> integers{};  // O Q / P / R and O Z, rounded
};
enum Clip { top = 0, bottom = 1, left = 2, right = 3 };
static_assert(sizeof(ViewPlace) == race::payload_size<race::PlainCell::ViewCell>);

// The slot's place, read under a shared borrow of its view cell (a writer there is fatal).
ViewPlace place_of(race::PlainSlot& slot);
// Stores the place into the slot's view cell under a write borrow (anyone holding it is fatal).
void store_place(race::PlainSlot& slot, const ViewPlace& place);

// What the scaling reads besides the place.
struct MirrorInputs {
    bool clip_origin = false;          // the clip rectangle starts at the view's own corner
    std::array<float, 3> factors{};    // the view's screen factors P, Q, Z
    std::uint32_t screen_width = 0, screen_height = 0;
    std::int32_t depth_word = 0;       // c: the view work block's depth word
    float view_scale = 1.0f;           // A: the view record block's view scale
    std::int32_t percent_word = 0;     // the view work block's percent word
    const PhysicsConstants* constants = nullptr;
};

// The width the projection scales by: the screen width, or 4/3 of the height when narrower.
std::uint32_t projection_width(std::uint32_t screen_width, std::uint32_t screen_height);
// 100 less the percent word held to 0..10.
std::int32_t depth_percent(std::int32_t percent_word);

void scale_mirror_place(const MirrorInputs& inputs, race::PlainSlot& slot);

// The main view's size and origin: 800 x 600 (or 720 x 540 at x 80, unless wide or in screen
// mode 2) with the fixed-size flag, else the whole screen; then scaled.
struct ViewSize {
    bool fixed_size = false;
    bool wide = false;
    std::uint32_t mode_word = 0;
};
void set_view_size(const ViewSize& size, const MirrorInputs& inputs, race::PlainSlot& slot);

}  // namespace zelk::scene
