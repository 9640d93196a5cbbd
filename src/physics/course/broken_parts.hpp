// Car parts that fall off: when a part's wear reaches its fall limit, the part leaves the car
// (its bit of the parts-left word is cleared) and flies from a race slot, thrown from its place on
// the car with the car's speed, spin and orientation. The oldest slot is taken when all are used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "physics/race_slot.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

namespace part_fields {
inline constexpr std::size_t parts_left = 524;  // cpleft: bit p while part p is on the car
inline constexpr std::size_t part_wear = 1952;  // 7 i32, for the parts in falling order
inline constexpr std::size_t probe_face_4 = 2868 + 16;  // the kept face of probe point 4
}  // namespace part_fields

// The parts that can fall, in the order their wear words and fall limits are kept.
inline constexpr std::array<std::uint32_t, 7> falling_parts{9, 13, 14, 16, 17, 12, 15};

inline constexpr std::string_view part_past_table = "a part past 0xFF";
inline constexpr std::string_view no_slot_to_take = "no race slot to take (every +0x64 -1)";

// The blocks store's fall limits (one per part, in the falling order) and the throw factor that
// scales a part's offset from the car into its speed.
struct PartLimits {
    std::array<std::uint32_t, 7> limits{};
    float throw_factor = 0.0f;
};
PartLimits part_limits(Session& session);

// What the falling parts read of the race's part settings: the part offset table (x, y, z of
// part slot n at n, n + 256 and n + 512), the lift speed given to a falling part, the part-9
// switch and the race slots. No game data gives the offsets, the lift speed or the switch.
struct PartFall {
    std::array<float, 768> offsets{};
    float lift_speed = 0.0f;
    std::uint32_t part9_switch = 0;
    RaceSlots* slots = nullptr;
};

// Puts part p of the current car (car `car_number`) into a race slot; nothing when it is gone.
Status fill_race_slot(const PartFall& fall, float throw_factor, RaceSlots& slots, std::uint32_t car_number,
                      CarImage car, std::uint32_t p);

// Drops every part whose wear is at or above its limit (unsigned); a wear of -2^31 never drops,
// and part 9 only while the part-9 switch is on.
Status drop_broken_parts(const PartFall& fall, const PartLimits& limits, std::uint32_t car_number, CarImage car);

}  // namespace zelk::physics
