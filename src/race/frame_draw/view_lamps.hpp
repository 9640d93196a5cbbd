// A view's light: the race cars whose headlights light it, the course's lamps (this frame's lit
// faces, filed in the depth list), and the colour the headlights and lamps put on a place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "scene/view_texts.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::string_view replay_players_past = "a network replay's players past the eight cars";
inline constexpr std::string_view headlights_past_eight = "more than eight headlights";
inline constexpr std::string_view lit_faces_past = "more than 0x100 lit faces";
inline constexpr std::string_view no_room_for_lamps = "the depth list has no room for the lamps";
inline constexpr std::string_view depth_past_table = "a depth entry past the table";
inline constexpr std::string_view lit_before_planned = "a place lit before the view's headlights were planned";
inline constexpr std::uint8_t lamp_slot_byte = 0x3B;
inline constexpr std::uint32_t lamp_item = 0x3000000;

struct Headlight {
    std::int32_t car = 0, strength = 0;
};
struct Lamp {
    std::uint32_t point = 0;
    std::int32_t strength = 0;
    std::uint32_t colour = 0;
};
struct LampWork {
    session::BorrowFlag borrow = 0;
    bool planned = false;
    std::array<Headlight, 8> headlights{};
    std::uint64_t headlight_count = 0;
    std::array<Lamp, 16> lamps{};
    std::int32_t lights_word = 0;
    std::int32_t lamp_count = 0;
};

// A car as the light reads its snapshot.
struct LightCar {
    std::array<std::int32_t, 3> position{};
    x87::Matrix4 inverse;  // course space into car space
    std::uint8_t lights_on = 0;
};

// What the light of a place reads: the cars' snapshots, the headlight range factor T[31], the
// headlight colour ramp and the scene points.
struct LightScene {
    std::array<std::optional<LightCar>, 8> cars{};
    float range = 0;
    std::array<std::uint32_t, 256> ramp{};
    std::function<Result<std::array<std::int32_t, 3>>(std::uint32_t point)> scene_point;
};

// The place being lit and what its lighting leaves.
struct LitPlace {
    std::array<std::int32_t, 3> position{};
    std::uint32_t colour = 0;
    std::array<std::int32_t, 3> car_space{};  // of the last headlight tested
    std::uint32_t lamp_colour = 0;           // of the last lamp tested
};

// The colour the headlights and lamps put on the place.
Status light_place(const LightScene& scene, LampWork& lamps, LitPlace& place);

// The race as the headlight planning sees it.
struct HeadlightRace {
    std::uint32_t view_slot = 0;  // resolved
    std::uint32_t race_cars = 0;
    std::array<std::uint32_t, 8> handles{};
    bool lights_flag = false;     // the lights record's every-car flag
    std::uint32_t lights_car = 0;
    std::uint32_t replay_mask = 0;
    std::uint32_t player_count = 0;
    std::array<std::uint32_t, 2> player_cars{};
    std::uint32_t player_base = 0;
    std::uint32_t all_cars = 0;   // the view-mode block's
    std::uint32_t game_mode = 0;
    std::function<Result<std::int32_t>(std::uint32_t car)> headlight_strength;
    std::array<std::int32_t, 3> camera{};
    std::uint32_t ambient = 0;
};

// Plans the view's headlights, then lights the camera's place; the light work's summed colour
// (lit colour plus ambient, each byte saturating) is returned with the place.
Result<std::uint32_t> plan_view_lamps(const HeadlightRace& race, const LightScene& scene, LampWork& lamps, LitPlace& camera);

// Files this frame's lamp faces (slot byte 0x3B) as lamps, at most sixteen, each with its
// depth-list entry keyed by its view depth.
Status add_lit_face_lamps(const SharedTable& faces, std::span<const std::uint32_t> lit_faces, const LightScene& scene,
                          const x87::Matrix4& view, LampWork& lamps, PlainSlot& slot, std::uint32_t& current_key);

}  // namespace zelk::race::frame_draw
