// Two drawing steps of a view after its sort list: the objects the race places on the cars with
// a matrix of their own (the eight car object slots), each drawn or not by the players and the
// view it belongs to; and the race cars' shadows, laid on the course with depth writes off, once
// straight down and, when the view mode asks for it, once more along the scene's light.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "scene/drawing/object_draw.hpp"
#include "scene/placement/object_placement.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/owner_cell.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::scene {

inline constexpr std::string_view slot_car_without_block = "a slot's car without its block";
inline constexpr std::string_view race_cars_bad = "no race cars or more than eight";
inline constexpr std::string_view null_car_block = "a null car block";
inline constexpr std::string_view state_bits_not_car = "a car's state bits not of a car block";
inline constexpr std::size_t car_object_slot_bytes = 120;
inline constexpr std::size_t car_object_slots_at = 2304;  // of the blocks store
inline constexpr std::uint32_t car_object_slot_count = 8;
inline constexpr std::int32_t first_car_object = 80, last_car_object = 239;
inline constexpr std::int32_t shadow_height_offset = 6553;
inline constexpr std::int32_t straight_down = 64;  // a quarter turn of light elevation
inline constexpr std::uint32_t depth_write_state = 14;

// One car object slot as the drawing reads it.
struct CarObjectSlot {
    x87::Matrix4 matrix;
    std::int32_t number = 0;  // 0 empty; 80..239 an object of car (n - 80) / 20
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t lift = 0;  // added to y
};
CarObjectSlot read_car_object_slot(std::span<const std::uint8_t, car_object_slot_bytes> bytes);

// The eight slots from the blocks store's bytes.
std::array<CarObjectSlot, car_object_slot_count> read_car_object_slots(std::span<const std::uint8_t> store);

// An entry of the view's cars' view table.
struct CarViewEntry {
    std::uint8_t flag = 0;
    std::int32_t value = 0;
};

// What decides whether a placed object is drawn in this view.
struct PlacedObjectChoice {
    std::uint32_t player_count = 1;
    std::int32_t game_mode = 0;
    std::uint8_t view_byte = 0;    // the plain slot's
    std::int32_t race_view = 0;    // the race's own view value, read when the view byte is 4
    bool three_players = false;    // the race's flag: three or more players
    std::array<CarViewEntry, 8> cars_view{};
};
bool placed_object_drawn(const PlacedObjectChoice& choice, std::int32_t number);

// Every slot holding a car's object (80..239) needs that car's pointer place to hold its block:
// an empty place is an error, a place holding anything but a car handle is refused.
Status check_slot_cars(std::span<const CarObjectSlot, car_object_slot_count> slots,
                       std::span<const std::uint32_t, 8> car_pointers);

// The scene block's light of the placed objects, read through the scene workers' place readers
// (a worker's copy, or the live cell under a read borrow).
struct PlacedObjectLight {
    std::int32_t base_level = 0;  // byte 1,584
    std::int32_t heading = 0;     // byte 1,668
    std::int32_t elevation = 0;   // byte 1,672
    std::int32_t strength = 0;    // byte 1,704
};
PlacedObjectLight read_placed_object_light(const BlockPlace<blocks::SceneVars>& scene);

// The view's drawing records the placed objects are drawn with; `draw_object` draws the current
// object (`fields.object_number`) from the view work as placed.
struct PlacedObjectsView {
    ObjectFields& fields;
    ViewWork& view;
    std::uint32_t& draw_word;
    std::function<Status()> draw_object;
};

Status draw_placed_objects(std::span<const CarObjectSlot, car_object_slot_count> slots,
                           std::span<const std::uint32_t, 8> car_pointers, const PlacedObjectChoice& choice,
                           const PlacedObjectLight& light, PlacedObjectsView& view);

// The shadow list's fields set here; the rest belong to the shadow's building.
struct CarShadowList {
    std::uint32_t corner_count = 0;
    std::int32_t height_offset = 0;
};
using CarShadowSource = std::array<std::uint8_t, blocks::car_size>;
inline constexpr std::size_t shadow_corner_count_at = 472;  // of the car block

// What the shadow step reads of the race and how it draws one shadow.
struct CarShadowsScene {
    std::uint32_t race_car_count = 0;
    std::int32_t light_shadow = 0;     // the view mode's: 0 no shadow along the light
    std::int32_t light_elevation = 0;  // the scene block's
    std::span<const std::uint32_t> draw_words;  // the cars' drawing words, eight
    std::function<bool(std::uint32_t place)> car_block_place;
    std::function<Result<std::span<const std::uint8_t, blocks::car_size>>(std::uint32_t place)> block_at_place;
    std::function<Result<std::uint32_t>(std::uint32_t place)> snapshot_place;
    std::function<std::span<const std::uint8_t, blocks::car_parts_size>(std::uint32_t car)> parts_of;
    std::function<Status(const CarShadowList& list, const CarShadowSource& source, const x87::Matrix4& matrix,
                         std::int32_t elevation)>
        draw_car_shadow;
};

Status draw_car_shadows(const CarShadowsScene& scene, CarShadowList& list, CarShadowSource& source,
                        draw_calls::DrawRecorder& recorder);

}  // namespace zelk::scene
