// The opening steps of one race view's scene drawing: the blank view's single quad, the cars'
// drawing words for this view, and the reset of the view's point records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "scene/drawing/flat_quad.hpp"
#include "scene/view_place.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "scene/view_texts.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::string_view no_point_records = "no point records";
inline constexpr std::uint32_t blank_colour = 0x204080;
inline constexpr std::uint32_t first_quad_point = 8193;
inline constexpr std::uint32_t wash_polygon_type = 6;  // see-through at the context's alpha

// What the drawing words read of a car's snapshot.
struct CarSnapshotView {
    std::uint32_t driver_kind = 0;
    std::uint32_t camera_view = 0;
    std::uint32_t camera_switch_share = 0;
    bool camera_mode_is_2_or_3 = false;
};

// The race as the cars' drawing words see it.
struct CarWordsInput {
    std::array<std::uint32_t, 8> handles{};  // the BlocksStore's car handles, 0xCB000000 | n
    std::uint32_t race_cars = 0;
    std::span<const std::uint32_t> cars;  // the race's car numbers in player order
    std::uint32_t view_slot = 0;          // the plain slot's view byte, resolved
    std::array<std::uint32_t, 2> player_cars{};  // the cars of view slots 0 and 1
    std::uint32_t player_base = 0;               // slots 2 and 3 show base + slot
    std::array<std::optional<CarSnapshotView>, 8> snapshots{};
    std::uint32_t game_mode = 0;
    std::uint32_t detail = 0;
    bool mirror = false;
};

// The drawing word of every race car in this view (0: not drawn), written to the plain slot's
// car-draw words after all eight are cleared. Refusals come before any word is written.
Status set_car_drawing_words(const CarWordsInput& input, PlainSlot& slot);
// The word of one car: 0x21 seen from outside, the viewed car's in-car 0x11 / 0x12 / 0x14, with
// the detail choice 0x100 or 0x200 and bits 12-31 kept from the old word.
std::uint32_t car_drawing_word(const CarWordsInput& input, std::uint32_t car, bool viewed, std::uint32_t old);

// Writes -1 into the first word of the 4,096 course point records of this view's table, or of
// all four while the views are drawn one after another (not on the workers).
Status reset_point_records(std::span<memory::PointRecordTable* const, 4> tables, std::uint32_t view, bool views_on_workers);

// The view's four-point quad (the work's quad points), clipped to the view and fanned with the
// depth test and depth writes off.
Status draw_view_quad(const draw_calls::fans::PolygonDraw& polygon, const scene::ViewPlace& place,
                      draw_calls::DrawRecorder& recorder);

// A blank view: one quad of 0x204080 over the screen rectangle; the mirror-place word becomes -1.
Status draw_blank_view(const draw_calls::fans::PolygonDraw& polygon, scene::ViewPlace& place, std::uint32_t width,
                       std::uint32_t height, std::int32_t& mirror_place, draw_calls::DrawRecorder& recorder);

}  // namespace zelk::race::frame_draw
