// The computer drivers' times of a championship stage, worked out without racing: the stage
// record's four class times scaled by the section's factor, then spread over each class's
// drivers in table order by a rank step (half the class time over the class's divisor) and
// random parts. The check first decides whether the times may be worked out at all.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t invalid_header = 0x8070DA00;
inline constexpr std::string_view invalid_header_text = "Invalid Velmoro Header";
inline constexpr std::uint32_t stage_times_fault = 0x80701010;

// The time factors of sections 0..5 (a section outside is clamped): classes 1-3, and class 0.
inline constexpr std::array<float, 6> stage_factors{1.07f, 1.03f, 1.01f, 0.99f, 1.0f, 0.99f};
inline constexpr std::array<float, 6> a8_stage_factors{1.05f, 1.02f, 0.99f, 0.98f, 0.99f, 0.99f};
inline constexpr std::array<std::uint32_t, 4> rank_divisors{90, 50, 30, 10};
inline constexpr std::uint32_t rank_random_range = 3000, spread_random_range = 1000;

std::size_t factor_index(std::int32_t section);
// A class time scaled in double precision, rounded to the nearest (ties to even); outside the
// 32-bit range or not a number: -2,147,483,648.
std::int32_t scaled_time(std::int32_t time, float factor);

// A driver's random spread kept within his class's time: the draws reach 2,999 and the counter's
// steps 999 a driver, made for stages of minutes; on a stage shorter than that reach the spread
// is scaled down to the class time, so a driver's time is at most his class time twice over and
// his rank step.
std::uint32_t bounded_spread(std::uint32_t extra, std::uint32_t class_time, std::uint32_t drivers);

struct CpuTimesCheck {
    std::uint32_t drivers = 0, classes = 4, stage_length = 0;
};
// Whether the times of the stage record may be worked out.
Result<CpuTimesCheck> calc_cpu_times(Owners& owners, const records::StageTableRef& record);
// The event's current stage record found, checked, and its computer drivers timed.
Status cpu_times_for_stage(Owners& owners);

}  // namespace zelk::menu
