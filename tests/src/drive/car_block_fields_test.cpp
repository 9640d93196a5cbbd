// The car block's fields as the physics' contact steps, the car-state sharing and the HUD's map
// step name them, beside the fields the car snapshots copy and the pace notes' sign times: two
// names of one field carry one key and must cover the same bytes; fields of different keys must
// not share a byte. A field placed over another's bytes is caught here, not in a race.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "drive/share_car_state.hpp"
#include "hud/textures/map_step.hpp"
#include "physics/contact_layout.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/car_projections.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session_fields.hpp"

namespace zelk::drive {
namespace {

struct Field {
    std::string_view key;   // the field: the snapshot's name where the snapshots copy it
    std::string_view name;  // the owner's name for it
    std::size_t at, size;
};

constexpr bool overlap(const Field& a, const Field& b) { return a.at < b.at + b.size && b.at < a.at + a.size; }

namespace pc = physics::car;
namespace sf = shared_fields;
namespace mc = race::map_car;

// The owners' fields (byte place and width).
constexpr Field owned[] = {
    // The physics' contact layout.
    {"step_clock", "physics step_clock", pc::step_clock, 4},
    {"spin", "physics spin", pc::spin, 12},
    {"spin_size", "physics spin_size", pc::spin_size, 4},
    {"split_times", "physics split_entries", pc::split_entries, 64},
    {"position", "physics position", pc::position, 12},
    {"car_inverse_matrix", "physics collision_matrix", pc::collision_matrix, 64},
    {"probe_words", "physics kept_probe_faces", pc::kept_probe_faces, 256},
    {"yaw_shares", "physics yaw_shares", pc::yaw_shares, 16},
    {"front_left_z", "physics front_left_z", pc::front_left_z, 4},
    {"rear_right_z", "physics rear_right_z", pc::rear_right_z, 4},
    {"stuck_counter", "physics stuck_counter", pc::stuck_counter, 4},
    {"stuck_counter", "physics reset_count", pc::reset_count, 4},
    {"next_view", "physics camera_mode", pc::camera_mode, 4},
    {"low_return_view", "physics kept_camera_mode", pc::kept_camera_mode, 4},
    {"switch_start", "physics camera_switch_time", pc::camera_switch_time, 4},
    {"switch_length", "physics camera_countdown", pc::camera_countdown, 4},
    {"camera_switch_share", "physics camera_extra", pc::camera_extra, 4},
    {"camera_view", "physics view_kind", pc::view_kind, 4},
    {"car_heading", "physics body_angles", pc::body_angles, 12},
    {"contact_point", "physics contact_point", pc::contact_point, 12},
    {"crash_place", "physics crash_place", pc::crash_place, 12},
    {"strongest_impulse", "physics strongest_impulse", pc::strongest_impulse, 4},
    {"hit_timer", "physics hit_timer", pc::hit_timer, 4},
    {"after_crash", "physics after_crash", pc::after_crash, 4},
    {"touched", "physics touched", pc::touched, 1},
    {"after_touched", "physics after_touched", pc::after_touched, 1},
    {"fronts_off", "physics fronts_off", pc::fronts_off, 1},
    {"rears_off", "physics rears_off", pc::rears_off, 1},
    {"drive_wheels_off", "physics drive_wheels_off", pc::drive_wheels_off, 1},
    {"all_wheels_off", "physics all_wheels_off", pc::all_wheels_off, 1},
    {"current_checkpoint", "physics checkpoint", pc::checkpoint, 4},
    {"checkpoint", "physics nearest_checkpoint", pc::nearest_checkpoint, 4},
    {"played_checkpoint", "physics played_checkpoint", pc::played_checkpoint, 4},
    {"restart_words", "physics restart_words", pc::restart_words, 12},
    {"camera_mode_is_2_or_3", "physics view_kind_flag", pc::view_kind_flag, 1},
    {"crashed", "physics crashed", pc::crashed, 1},
    {"switching", "physics camera_changed", pc::camera_changed, 1},
    // The car-state sharing.
    {"car_kind", "sharing car_kind", sf::car_kind, 4},
    {"octants", "sharing octants", sf::octants, 32},
    {"position", "sharing position", sf::position, 12},
    {"sideways_speed", "sharing sideways_speed", sf::sideways_speed, 4},
    {"forward_speed", "sharing forward_speed", sf::forward_speed, 4},
    {"drive_speed_a", "sharing front_wheels_speed", sf::front_wheels_speed, 4},
    {"drive_speed_b", "sharing rear_wheels_speed", sf::rear_wheels_speed, 4},
    {"engine_speed", "sharing engine_speed", sf::engine_speed, 4},
    {"light_colour", "sharing light_colour", sf::light_colour, 4},
    {"coolant", "sharing coolant", sf::coolant, 4},
    {"engine_damage", "sharing engine_damage", sf::engine_damage, 4},
    {"window_counts", "sharing window_counts", sf::window_counts, 24},
    {"handed_back", "sharing handed_back", sf::handed_back, 32},
    {"animation", "sharing animation", sf::animation, 68},
    {"flags_byte", "sharing flags_byte", sf::flags_byte, 1},
    {"wheel_squeeze", "sharing squeeze", sf::squeeze, 16},
    {"handbrake", "sharing handbrake", sf::handbrake, 4},
    {"wheel_surfaces", "sharing wheel_surfaces", sf::wheel_surfaces, 16},
    {"camera_view", "sharing camera_view", sf::camera_view, 4},
    {"camera_position", "sharing camera_position", sf::camera_position, 12},
    {"camera_turns", "sharing camera_turns", sf::camera_turns, 12},
    {"camera_mode_is_2_or_3", "sharing camera_flag", sf::camera_flag, 1},
    {"lit", "sharing lit", sf::lit, 1},
    {"scaled_word", "sharing scaled_word", sf::scaled_word, 4},
    {"viewed_float_word", "sharing viewed_float_word", sf::viewed_float_word, 4},
    {"fifth_wheel_words", "sharing fifth_wheel_words", sf::fifth_wheel_words, 12},
    {"fifth_wheel_floats", "sharing fifth_wheel_floats", sf::fifth_wheel_floats, 12},
    {"extra_wheel", "sharing extra_wheel", sf::extra_wheel, 1},
    // The HUD's map step.
    {"checkpoint", "map course_record", mc::course_record, 4},
    {"position", "map x", mc::x, 4},
    {"position", "map z", mc::z, 4},
    {"window_u", "map window_u", mc::window_u, 4},
    {"window_v", "map window_v", mc::window_v, 4},
    {"map_x", "map map_x", mc::map_x, 4},
    {"map_y", "map map_y", mc::map_y, 4},
    {"offset_x", "map offset_x", mc::offset_x, 4},
    {"offset_y", "map offset_y", mc::offset_y, 4},
    {"map_redrawn", "map redrawn", mc::redrawn, 1},
    // The pace notes' eight sign times before the car events, and the signs' scroll target.
    {"sign_times", "pace notes sign_times", 3228, 32},
    {"sign_scroll_target", "pace notes scroll_target", 3296, 4},
};

std::vector<Field> all_fields() {
    std::vector<Field> fields(std::begin(owned), std::end(owned));
    for (const auto& s : race::frame_view::snapshot_fields) fields.push_back({s.name, s.name, s.car_at, s.width});
    return fields;
}

TEST(CarBlockFields, FieldsOfDifferentKeysShareNoByteAndOneKeyNamesOneField) {
    const std::vector<Field> fields = all_fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& a = fields[i];
        EXPECT_LE(a.at + a.size, blocks::car_size) << a.name;
        const Field* widest = &a;
        for (const Field& b : fields)
            if (b.key == a.key && b.size > widest->size) widest = &b;
        // A name of part of a field (one of the position's words) lies inside its widest name.
        EXPECT_TRUE(overlap(a, *widest)) << a.name << " and " << widest->name << " name one field apart";
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const Field& b = fields[j];
            if (a.key != b.key) {
                EXPECT_FALSE(overlap(a, b)) << a.name << " at " << a.at << " overlaps " << b.name << " at " << b.at;
            }
        }
    }
}

// The places this code chose for fields that no other part of the game places: none holds a
// field of the developer rows, the race-start reset or the wheel-state copy either.
TEST(CarBlockFields, TheChosenPlacesHoldNoFieldOfTheRowsTheResetOrTheWheelCopy) {
    constexpr Field chosen[] = {
        {"", "physics contact_point", pc::contact_point, 12},
        {"", "physics crash_place", pc::crash_place, 12},
        {"", "physics strongest_impulse", pc::strongest_impulse, 4},
        {"", "physics restart_words", pc::restart_words, 12},
        {"", "physics hit_timer", pc::hit_timer, 4},
        {"", "physics after_crash", pc::after_crash, 4},
        {"", "physics crashed", pc::crashed, 1},
        {"", "sharing words, fifth wheel and lit", sf::scaled_word, sf::lit + 1 - sf::scaled_word},
    };
    std::vector<Field> listed;
    for (const fields::SessionField& row : fields::session_fields())
        if (row.cell == fields::FieldCell::CarBlocks)
            listed.push_back({"", row.key, row.shape.offset, row.shape.width == FieldWidth::Byte ? std::size_t{1} : std::size_t{4}});
    ASSERT_FALSE(listed.empty());
    for (const auto& entry : fields::race_start_entries(0, 2, 60)) listed.push_back({"", "race-start reset", entry.field, 4});
    for (const auto& entry : fields::wheel_copy_entries) listed.push_back({"", "wheel-state copy", entry.source, 4});
    for (const Field& c : chosen)
        for (const Field& other : listed) EXPECT_FALSE(overlap(c, other)) << c.name << " holds " << other.name << " at " << other.at;
}

}  // namespace
}  // namespace zelk::drive
