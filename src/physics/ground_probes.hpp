// What the ground probes leave for the contact steps: the deepest body point of the car (points
// 4 on; points 0 to 3 are the wheels) and the car's wheel contact flags from its four squeeze
// words.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

inline constexpr std::uint32_t probe_room = 64;
inline constexpr std::uint32_t first_body_point = 4;
inline constexpr std::int32_t no_depth = 0x640000;

// The depths of the probe points, one per point, as the probe record lists them.
using ProbeDepths = std::array<std::int32_t, probe_room>;
ProbeDepths probe_depths(const sections::ProbeRecord& probes);

// The crash record's first four fields.
struct LowestPoint {
    std::uint32_t found = 0;
    std::uint32_t point = 0;
    std::int32_t least_depth = 0;
    float deepbody = 0.0f;  // the least depth in units
};

// The body point of least depth (ties keep the earlier one). With fewer than five points the
// least depth stays as it was. "more than 0x40 probe points (the depths' room)" past 64.
Status lowest_body_point(std::uint32_t probe_count, float unit_factor, LowestPoint& crash, const ProbeDepths& depths);

// lowest_body_point over the probe record's depths, kept in the crash record's first fields.
Status lowest_body_point(std::uint32_t probe_count, float unit_factor, sections::CrashRecord& crash,
                         const sections::ProbeRecord& probes);

// The contact flags of the four squeeze words (front left, front right, rear left, rear right):
// a word with no bit set is a wheel off the ground (so -0.0 touches).
struct WheelContacts {
    bool fronts_off = false;
    bool rears_off = false;
    bool drive_wheels_off = false;
    bool all_off = false;
    friend bool operator==(const WheelContacts&, const WheelContacts&) = default;
};
WheelContacts wheel_contacts(const std::array<std::uint32_t, 4>& squeeze, std::uint32_t drive_type);

// The ground probes' stretch of the car step, each over the current car (its record borrowed by
// the caller in `work`). `feel_ground_checks` is what comes before the probe: the probe count
// ("more than 0x40 probe points" past 64) and the view-kind flag (1 for view kinds 2 and 3).
Status feel_ground_checks(CarImage car);
// What comes after the probe: the deepest body point into the crash record, the contact flags
// (a car whose drive wheels touch has its stuck counter cleared) and the check that the face
// kept for probe point 4 lies inside the course faces.
Status feel_ground_after_probe(Session& session, CarWork& work);
// Keeps the probe's x and z lists and the car's kept probe faces in the probe record.
void keep_probe_places(CarImage car, sections::ProbeRecord& probes);
// The collision matrix: the orientation's orthonormalised cofactor matrix.
void set_collision_matrix(const PhysicsConstants& constants, CarImage car);
// A car back on a wheel after a drop gets the camera mode that the drop kept.
void restore_landing_camera(CarImage car);

// Writes the value as dword n counted from the split table, in the record's dword order; "a
// dword past the fields of its record" for 64 and above.
Status write_car_dword(CarImage car, std::uint32_t n, std::uint32_t value);
inline constexpr std::string_view dword_past_fields = "a dword past the fields of its record";

}  // namespace zelk::physics
