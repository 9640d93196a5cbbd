// The switchboard between a car's ground contacts and the emitters: the surface kind under a
// contact (and, for kinds 1 and 3, whether it is a wheel or the fifth record) chooses what it
// throws into the particle ring. The contact ribbons of surface 1 under the fifth record are
// thrown here.
#pragma once

#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// What a contact throws. The grit bursts always run with their dust cloud after them.
enum class ContactEmitter : std::uint8_t {
    none,
    rolling_dust,
    rolling_rated,     // rated rolling particles, while the marks' rated switch is set
    grit_a_and_cloud,  // grit bursts with the first grit parameters, then the dust cloud
    grit_b_and_cloud,  // grit bursts with the second grit parameters, then the dust cloud
    slip_spray,        // spray parameters, ring kind 5, 5000
    slip_snow_cloud,   // snow parameters, ring kind 11, 2000
    contact_ribbons,
};

// group 0 a wheel, 1 the fifth record; a surface outside 1..12 throws nothing.
ContactEmitter choose_contact_emitter(std::int32_t group, std::int32_t surface, bool rated_switch);

// The ring kind of a contact ribbon and its life in milliseconds.
inline constexpr std::uint32_t contact_ribbon_kind = 18;
inline constexpr std::int32_t contact_ribbon_life = 300;

// 4 (dust_word >> 6) ribbons scaled by the contact's ribbon amount (at most that many), each from
// the contact point with the marks' jittered velocity (its y never downwards); the count is left
// in the ring's scratch word. A full ring ends the run with the ribbons already added kept.
Status emit_contact_ribbons(marks::MarksBlock& block, const WheelContact& contact, CarMarksC car);

// The spray's and the snow cloud's ring kinds and lives in milliseconds.
inline constexpr std::uint32_t slip_spray_kind = 5, slip_snow_kind = 11;
inline constexpr std::int32_t slip_spray_life = 5000, slip_snow_life = 2000;

// Runs the emitter the surface chooses over the contact copy (the rolling emitters and the dust
// cloud change its counter); the first failure is the result.
Status emit_body_contact_particles(Session& session, std::int32_t group, std::int32_t surface, WheelContact& contact,
                                   CarMarksC car);

}  // namespace zelk::effects
