#include "physics/ground_probes.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

Status lowest_body_point(std::uint32_t probe_count, float unit_factor, LowestPoint& crash, const ProbeDepths& depths) {
    if (probe_count > probe_room) return Error::bad_input("more than 0x40 probe points (the depths' room)");
    if (probe_count > first_body_point) {
        crash.least_depth = no_depth;
        crash.found = 0;
        for (std::uint32_t i = first_body_point; i < probe_count; ++i) {
            const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(depths[i]) -
                                                              static_cast<std::uint32_t>(crash.least_depth));
            if (difference >= 0) continue;
            crash.least_depth = depths[i];
            crash.found = 1;
            crash.point = i;
        }
    }
    crash.deepbody = (x87::Value(crash.least_depth) / x87::Value(unit_factor)).f32();
    return ok();
}

WheelContacts wheel_contacts(const std::array<std::uint32_t, 4>& squeeze, std::uint32_t drive_type) {
    WheelContacts contacts;
    contacts.fronts_off = (squeeze[0] | squeeze[1]) == 0;
    contacts.rears_off = (squeeze[2] | squeeze[3]) == 0;
    contacts.all_off = (squeeze[0] | squeeze[1] | squeeze[2] | squeeze[3]) == 0;
    contacts.drive_wheels_off = drive_type != 0 ? contacts.all_off : contacts.fronts_off;
    return contacts;
}

}  // namespace zelk::physics
