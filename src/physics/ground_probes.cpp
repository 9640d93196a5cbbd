/*
 * Reduces the results of the ground probes to what later steps of the car need. feel_ground_checks
 * bounds the probe count before the probe; feel_ground_after_probe then finds the body point of
 * least depth, derives the contact flags from the squeeze words and checks one kept face. The
 * other functions stand apart from that pair: they keep probe places, rebuild the collision
 * matrix, restore a camera mode and write single dwords of the car record.
 */
#include "physics/ground_probes.hpp"

#include "physics/contact_layout.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::physics {

// A result with found at 0 still has a meaningful least depth but not a meaningful point: the
// point keeps its earlier value when no depth beats the starting one.
Status lowest_body_point(std::uint32_t probe_count, float unit_factor, LowestPoint& crash, const ProbeDepths& depths) {
    if (probe_count > probe_room) return Error::bad_input("more than 0x40 probe points (the depths' room)");
    if (probe_count > first_body_point) {
        // The search starts from a ceiling of 0x640000, which is 100 units at a unit factor of
        // 65536. A point at that depth or above is not taken.
        crash.least_depth = no_depth;
        crash.found = 0;
        for (std::uint32_t i = first_body_point; i < probe_count; ++i) {
            // The subtraction is unsigned so that it wraps without undefined behaviour. A tie
            // gives 0 and is skipped, which keeps the earlier point.
            const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(depths[i]) -
                                                              static_cast<std::uint32_t>(crash.least_depth));
            if (difference >= 0) continue;
            crash.least_depth = depths[i];
            crash.found = 1;
            crash.point = i;
        }
    }
    // This runs even when there were too few points to search, and then converts the least depth
    // already in the record. At a factor of 65536, a depth of 98304 becomes 1.5.
    crash.deepbody = (x87::Value(crash.least_depth) / x87::Value(unit_factor)).f32();
    return ok();
}

WheelContacts wheel_contacts(const std::array<std::uint32_t, 4>& squeeze, std::uint32_t drive_type) {
    WheelContacts contacts;
    contacts.fronts_off = (squeeze[0] | squeeze[1]) == 0;
    contacts.rears_off = (squeeze[2] | squeeze[3]) == 0;
    contacts.all_off = (squeeze[0] | squeeze[1] | squeeze[2] | squeeze[3]) == 0;
    // Drive type 0 depends on the front wheels alone. Any other type counts as off the ground only
    // when all four wheels are, so one touching wheel is enough to clear the flag.
    contacts.drive_wheels_off = drive_type != 0 ? contacts.all_off : contacts.fronts_off;
    return contacts;
}

}  // namespace zelk::physics

namespace zelk::physics {

namespace {

constexpr std::size_t kept_face_word = 36;  // word 9 of a face: read only as a check
constexpr std::uint32_t checked_probe_point = 4;

}  // namespace

// Copies all 64 depths whatever the probe count is; the search bounds itself by the count.
ProbeDepths probe_depths(const sections::ProbeRecord& probes) {
    ProbeDepths depths{};
    for (std::size_t i = 0; i < probe_room; ++i) depths[i] = probes.i32(sections::probe_record::depth + 4 * i);
    return depths;
}

Status lowest_body_point(std::uint32_t probe_count, float unit_factor, sections::CrashRecord& crash,
                         const sections::ProbeRecord& probes) {
    namespace cr = sections::crash_record;
    // Seeded from the record because the search may leave found, point and least depth alone;
    // writing all four back then changes nothing but deepbody. A refusal returns before the
    // writes, so the record stays as it was.
    LowestPoint lowest{crash.u32(cr::found), crash.u32(cr::point), crash.i32(cr::least_depth), crash.f32(cr::deepbody)};
    ZELK_TRY(lowest_body_point(probe_count, unit_factor, lowest, probe_depths(probes)));
    crash.set_u32(cr::found, lowest.found);
    crash.set_u32(cr::point, lowest.point);
    crash.set_i32(cr::least_depth, lowest.least_depth);
    crash.set_f32(cr::deepbody, lowest.deepbody);
    return ok();
}

Status feel_ground_checks(CarImage car) {
    if (car.u32(car::probe_count) > probe_room) return Error::bad_input("more than 0x40 probe points");
    const std::int32_t kind = car.i32(car::view_kind);
    car.set_u8(car::view_kind_flag, (kind == 2 || kind == 3) ? 1 : 0);
    return ok();
}

Status feel_ground_after_probe(Session& session, CarWork& work) {
    CarImage& car = work.car;
    {
        // Both records are borrowed for this block alone and released before the car's flags are
        // worked out.
        auto probes = session.probe_record.write();
        auto crash = session.crash_record.write();
        ZELK_TRY(lowest_body_point(car.u32(car::probe_count), work.constant(constants::unit_factor), *crash, *probes));
    }
    std::array<std::uint32_t, 4> squeeze{};
    for (std::size_t i = 0; i < 4; ++i) squeeze[i] = car.u32(car::squeeze + 4 * i);
    const WheelContacts contacts = wheel_contacts(squeeze, car.u32(car::drive_kind));
    car.set_u8(car::fronts_off, contacts.fronts_off ? 1 : 0);
    car.set_u8(car::rears_off, contacts.rears_off ? 1 : 0);
    car.set_u8(car::drive_wheels_off, contacts.drive_wheels_off ? 1 : 0);
    car.set_u8(car::all_wheels_off, contacts.all_off ? 1 : 0);
    if (!contacts.drive_wheels_off) car.set_i32(car::stuck_counter, 0);
    const std::uint32_t face = car.u32(car::kept_probe_faces + 4 * checked_probe_point);
    // Only whether the read succeeds matters; the word itself is not used. By this point the crash
    // record and the contact flags are already written, so a refusal here does not undo them.
    auto word = course::face_word_at(session.course.faces, face, kept_face_word);
    if (!word) return Error::bad_input(std::string(course::outside));
    return ok();
}

void keep_probe_places(CarImage car, sections::ProbeRecord& probes) {
    namespace pr = sections::probe_record;
    // The place block holds its coordinate lists one after another, each this many bytes long. The
    // z list is therefore two lists in, and the one between is not kept.
    const std::size_t list = 4 * pr::points;
    probes.put_bytes(pr::kept_x, probes.bytes(pr::place, list));
    probes.put_bytes(pr::kept_z, probes.bytes(pr::place + 2 * list, list));
    probes.put_bytes(pr::kept_faces, car.bytes(car::kept_probe_faces, list));
}

// wheel_ground_normals turns world normals by this matrix, so it has to be rebuilt after the
// orientation changes and before the normals are taken.
void set_collision_matrix(const PhysicsConstants& constants, CarImage car) {
    x87::Matrix4 orientation, collision;
    for (std::size_t i = 0; i < 16; ++i) orientation.m[i] = car.f32(car::orientation + 4 * i);
    race::cofactor_matrix(constants.at(constants::zero), orientation, collision);
    for (std::size_t i = 0; i < 16; ++i) car.set_f32(car::collision_matrix + 4 * i, collision.m[i]);
}

void restore_landing_camera(CarImage car) {
    bool in_air = true;
    // The raw words are tested, so one wheel with any bit set in its squeeze is enough to count as
    // landed.
    for (std::size_t i = 0; i < 4; ++i) in_air = in_air && car.u32(car::squeeze + 4 * i) == 0;
    if (in_air) return;
    // The mode is kept plus one so that 0 can mean nothing is kept: a kept 3 restores mode 2.
    // Clearing the word at the end makes the restore happen once per kept mode.
    const std::int32_t kept = car.i32(car::kept_camera_mode);
    if (kept == 0) return;
    car.set_i32(car::camera_mode, kept - 1);
    car.set_u8(car::camera_changed, 1);
    car.set_i32(car::camera_extra, 0);
    car.set_i32(car::camera_countdown, 10);
    car.set_i32(car::camera_switch_time, car.i32(car::step_clock));
    car.set_i32(car::kept_camera_mode, 0);
}

Status write_car_dword(CarImage car, std::uint32_t n, std::uint32_t value) {
    // Dwords 0 to 57 are the split table and the words after it as they lie; the rest are the
    // scattered words and the flag bytes (a flag byte keeps only whether the value is set).
    constexpr std::uint32_t last_word_in_line = 57;
    struct Scattered {
        std::size_t at;
        bool flag;  // a byte stored as 0 or 1
        bool byte;  // a byte stored as the value's low byte
    };
    // From 61 on, a dword's number no longer matches its place in the table: 61 writes the word at
    // index 58 and 62 the one at index 59.
    static constexpr Scattered scattered[] = {
        {car::touched, true, false},            // 58
        {car::clutch, false, true},             // 59: between the gearbox kind and the driver
        {car::after_touched, true, false},      // 60
        {car::split_entries + 4 * 58, false, false},  // 61: the two words after dword 57
        {car::split_entries + 4 * 59, false, false},  // 62
        {car::fronts_off, true, false},         // 63
    };
    if (n <= last_word_in_line) {
        car.set_u32(car::split_entries + 4 * n, value);
        return ok();
    }
    // Dword 58 is entry 0 and dword 63 is entry 5, the last; 64 gives 6 and is refused.
    const std::uint32_t k = n - last_word_in_line - 1;
    if (k >= std::size(scattered)) return Error::bad_input(std::string(dword_past_fields));
    const Scattered& field = scattered[k];
    // The two byte kinds differ for large values: 256 stores 1 in a flag but 0 in a low byte.
    if (field.flag) car.set_u8(field.at, value != 0 ? 1 : 0);
    else if (field.byte) car.set_u8(field.at, static_cast<std::uint8_t>(value));
    else car.set_u32(field.at, value);
    return ok();
}

}  // namespace zelk::physics
