// The marks settings record: one 1,224-byte part for each of the eight cars (the car records the
// view marks reach), then the words the course marks start from. The init mark step of the level
// load fills what the marks set-up reads of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"

namespace zelk::marks_settings {

inline constexpr std::size_t car_part_size = 1224;
constexpr std::size_t car_part(std::size_t car) {
    return car * car_part_size;
}
// Inside a car's part.
inline constexpr std::size_t model_sizes = 64;        // seven f32 of the car's model record
// The car's marks block: the drawn body's object (the car's slot - 10) morphs toward the second
// object (the car's slot) by the weights of each point's octant, and the lines measure how far
// apart the two lie.
inline constexpr std::size_t weights = 468;           // eight f32
inline constexpr std::size_t kept_weights = 500;      // eight f32
inline constexpr std::size_t line_textures = 532;     // eight u32
inline constexpr std::size_t texture_sums = 564;      // eight i32
inline constexpr std::size_t texture_refs = 596;      // eight i32
inline constexpr std::size_t block_memory = 628;      // u32
inline constexpr std::size_t face_sums = 632;         // six i32
inline constexpr std::size_t face_refs = 656;         // six i32
inline constexpr std::size_t body_slot = 852;         // i32: the car's object slot - 10, the target object
inline constexpr std::size_t object_slot = 856;       // i32: the car's object slot, the source object
inline constexpr std::size_t target_object = body_slot, source_object = object_slot;
inline constexpr std::size_t kept_word = 860;         // u32
inline constexpr std::size_t morph_word = 864;        // i32: 0 leaves the block unmeasured
inline constexpr std::size_t base_list = 868;         // u32: 1..8, 0 for none
inline constexpr std::size_t kind_sums = 952;         // seventeen i32
inline constexpr std::size_t kind_refs = 1020;        // seventeen i32
inline constexpr std::size_t kind_counts = 1088;      // seventeen i32
inline constexpr std::size_t line_kinds = 884;        // seventeen i32
inline constexpr std::size_t view_flag = 704;         // 1 in the initial record
inline constexpr std::size_t motion_history = 176;    // four (x, y, z) f32 displacements
inline constexpr std::size_t pause = 736;             // u32
inline constexpr std::size_t motion = 764;            // (x, y, z) f32
// What the car particle pass and its emitters read and keep in a car's part. Only motion_history,
// pause and motion have places of their own in the record's layout; the rest are placed in the
// part's free words by the project, the five contact records where 72 bytes are free.
inline constexpr std::size_t inverse_rows = 0;     // three rows of three f32, each padded to four words
inline constexpr std::size_t inverse_place = 48;   // (x, y, z) f32
inline constexpr std::size_t contact_layout = 440;  // axle_z_a, axle_z_b, side_x, contact_y (i32)
inline constexpr std::size_t last_place = 456;     // (x, y, z) f32
inline constexpr std::size_t colour = 680, car_model = 684, matrix_car = 688, vector_car = 692;
inline constexpr std::size_t smoke_input = 696;    // f32
inline constexpr std::size_t speed = 700;          // i32
inline constexpr std::size_t twin_levels = 708;    // two i32
inline constexpr std::size_t speed_figure = 716;   // i32
inline constexpr std::size_t slot_request = 1220;  // u32: not 0 asks the mark slots for one a frame
// A contact record (WheelContact) is 18 words: contacts 0 to 3 the wheels, 4 the fifth record.
inline constexpr std::size_t contact_size = 72;
inline constexpr std::array<std::size_t, 5> contacts{224, 296, 368, 92, 776};
namespace contact_word {
inline constexpr std::size_t toggle = 0, counter = 1, roll_speed = 3, side_speed = 4, word_5 = 5, ground_speed = 6,
                             surface = 7, dust_word = 8, grit_word = 9, other_surface = 10, other_chance = 13,
                             ribbon_amount = 14, contact_point = 15;
}
// The floats of a car model record copied to model_sizes, in order.
inline constexpr std::array<std::size_t, 7> model_size_floats{27, 35, 36, 33, 34, 32, 37};
inline constexpr std::array<std::int32_t, 17> car_line_kinds{10, 11, 24, 25, 12, 13, 22, 23, 26,
                                                             27, 14, 15, 16, 17, 19, 20, 18};
// After the cars' parts: the stage's shape objects (a count, then up to 19 object numbers). No
// step of the level load writes them yet, so a stage has none.
inline constexpr std::size_t shape_object_count = 9792;  // i32
inline constexpr std::size_t shape_objects = 9796;       // u32 each
inline constexpr std::size_t most_shape_objects = 19;
// The per-frame words of the shape step among them: the event word (cleared at the end of each
// step), the running switch, the mode pair, the splines' factor and phase flags, the animation's
// mask number and mode and the scale multiplier.
inline constexpr std::size_t event_word = 9872, running_switch = 9876, spline_factor = 9880;
inline constexpr std::size_t phase_run = 9888, phase_hold = 9892;
inline constexpr std::size_t mode_pair = 9900;  // two u32
inline constexpr std::size_t mask_number = 9908;
inline constexpr std::size_t car_count = 9884;
inline constexpr std::size_t mark_kind = 9896;       // the current car's mark kind
inline constexpr std::size_t handed = 9912;          // 1 once the init mark step wrote the record
inline constexpr std::size_t first_car_slot = 9916;  // 80 + 20 × the local car in a networked race
// The views owner's words beside the records: the eight cars' wheel spins in x and in z, the
// window, the seven parts shown, the listener's nearness, the mark's car file and the sound
// objects shown.
inline constexpr std::size_t wheel_spins_x = 9920;  // eight words
inline constexpr std::size_t wheel_spins_z = 9952;  // eight words
inline constexpr std::size_t window = 9984;
inline constexpr std::size_t parts_shown = 9988;  // seven words
inline constexpr std::size_t listener_near = 10016;
inline constexpr std::size_t mark_car_file = 10020;
inline constexpr std::size_t sound_objects_shown = 10024;
// The replay-writing words that the settings text's `wrreplayenable` and `wrreplayrate` set: two
// words one after the other, packed without alignment three bytes into the word after the sound
// objects shown. Each writer replaces the four bytes of its word and keeps the bytes around it.
inline constexpr std::size_t replay_writing_enable = 10031;
inline constexpr std::size_t replay_writing_rate = replay_writing_enable + 4;
inline constexpr std::size_t animation_mode = 10040, scale_multiplier = 10044;
// What the weather and the quad clipping read of the drawn view: the part of the screen it covers
// (0 the whole, 1 top, 2 bottom, 3 left, 4 right), the rain's drift switch, the camera's place
// (three i32) and matrix (nine f32, row-major), the flake and drop counts, the lamp switch and the
// lamp vector (three f32).
inline constexpr std::size_t view_part = 10048, drift_switch = 10052;
inline constexpr std::size_t camera_position = 10056, camera_matrix = 10068;
inline constexpr std::size_t snowflake_count = 10104, rain_drop_count = 10108;
inline constexpr std::size_t lamp_switch = 10112, lamp_vector = 10116;
// The lens flare's strength (i32; 0 no flare) and the light's place on the screen (two f32), and
// the particle bursts' switch (i32; 0 the bursts do nothing).
inline constexpr std::size_t flare_strength = 10128, flare_x = 10132, flare_y = 10136;
inline constexpr std::size_t particles_switch = 10140;
// What the shadow and windscreen passes read of the drawn car: the plane decal's and the shadow's
// turn values (f32), the windscreen plane's end B, origin P and end A (three i32 each), the drops
// amount word, the windscreen switch (not 0 lets the follow-up step and the sweeps run), the motion
// position that drives the drops (three f32) and the drop limit. The flakes amount word is
// `flakes_word` below.
inline constexpr std::size_t plane_turn = 10144, shadow_turn = 10148;
inline constexpr std::size_t plane_end_b = 10152, plane_origin = 10176, plane_end_a = 10188;
inline constexpr std::size_t drops_amount = 10200, windscreen_switch = 10208;
inline constexpr std::size_t motion_position = 10212, drop_limit = 10224;
inline constexpr std::size_t size = 10228;
// The windscreen flakes frame and the plane pass read this word as an integer; the marks set-up
// writes -34002 into it. It is also the second of the seven parts shown.
inline constexpr std::size_t flakes_word = 9992;
inline constexpr std::int32_t flakes_word_value = -34002;
static_assert(flakes_word > parts_shown && flakes_word < listener_near);
static_assert(car_part(blocks::car_count) <= car_count);
static_assert(kind_counts + 4 * 17 <= slot_request && slot_request + 4 <= car_part_size);
static_assert(inverse_place + 12 <= model_sizes && contacts[3] >= model_sizes + 28 && contacts[3] + contact_size <= motion_history);
static_assert(contacts[0] >= motion_history + 48 && contacts[2] + contact_size <= contact_layout);
static_assert(last_place + 12 <= weights && face_refs + 24 <= colour && speed + 4 <= view_flag);
static_assert(twin_levels >= view_flag + 4 && speed_figure + 4 <= pause);
static_assert(contacts[4] >= motion + 12 && contacts[4] + contact_size <= body_slot);
static_assert(car_part(blocks::car_count) <= shape_object_count &&
              shape_objects + 4 * most_shape_objects <= car_count);

}  // namespace zelk::marks_settings
