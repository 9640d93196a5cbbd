/*
 * Builds, once a frame, the copy of the cars' state that the drawing reads, so that it need not
 * touch the live car blocks. share_car_state drives it: it checks the shown places, shares the
 * viewed car's matrices, lamps, flags and camera, then fills one draw item a slot. Data also flows
 * the other way, since what the last drawing left in an item goes back to its car, so the same
 * SharedCarState must be kept from frame to frame. Sharing uses things up too: it counts hit
 * timers down and clears the lit byte and pending camera views, so it must run once a frame.
 */
#include "drive/share_car_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/contact_layout.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::drive {

// Several kinds share a file: 6 and 11 both give 11, and 30 and 31 both give 30. Kind 32 gives 31
// and 33 stays 33. A kind outside the range is held to its nearest end, so -5 gives 0 and 40 gives
// 33.
std::uint32_t car_file_number(std::int32_t kind) {
    const auto k = static_cast<std::uint32_t>(std::clamp(kind, 0, 33));
    switch (k) {
        case 6: return 11;
        case 31: return 30;
        case 32: return 31;
        default: return k;
    }
}

Status check_file_number(std::uint32_t file) {
    if (file > 33) return Error::bad_input(std::string(file_number_past));
    return ok();
}

Result<std::int32_t> light_figure(std::int32_t thousandths) {
    // The product is formed in 64 bits because it leaves 32 bits long before the quotient does.
    // 700 gives 45,875 (45,875.2 cut) and -700 gives -45,875; 32,768,000 is the first positive
    // figure refused.
    const std::int64_t scaled = std::int64_t{thousandths} * 65536 / 1000;
    if (scaled < INT32_MIN || scaled > INT32_MAX) return Error::bad_input(std::string(light_figure_leaves));
    return static_cast<std::int32_t>(scaled);
}

Result<std::array<std::int32_t, 6>> lamp_figures(std::span<const std::int32_t, 6> words) {
    std::array<std::int32_t, 6> out{};
    for (std::size_t k = 0; k < 6; ++k) out[k] = ZELK_TRY(light_figure(words[k]));
    // Places 1 and 4 are the two y figures. A y of 1,000 thousandths becomes 65,536 and then
    // 19,661. The unsigned subtraction lets a very low figure wrap instead of overflowing a signed
    // integer.
    for (std::size_t k : {1u, 4u}) out[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(out[k]) - 45875u);
    return out;
}

std::array<std::array<std::int32_t, 3>, 4> lamp_points(const std::array<std::int32_t, 6>& f, const x87::Matrix4& car_to_view) {
    // Each lamp pair is stored once and mirrored in x, so the points come in the order pair 1 at
    // -x and +x, then pair 2 at -x and +x.
    const std::array<std::array<std::int32_t, 3>, 4> points{{{-f[0], f[1], f[2]}, {f[0], f[1], f[2]}, {-f[3], f[4], f[5]}, {f[3], f[4], f[5]}}};
    const std::span<const float, 15> matrix(car_to_view.m.data(), 15);
    std::array<std::array<std::int32_t, 3>, 4> out{};
    for (std::size_t p = 0; p < 4; ++p) {
        x87::X87Extended in[3], turned[3];
        for (std::size_t k = 0; k < 3; ++k) x87::int_to_f80(in[k], points[p][k], false);
        scene::rotate_point_ext(turned, matrix, in);
        for (std::size_t k = 0; k < 3; ++k) out[p][k] = x87::f80_to_i32(turned[k]);
    }
    return out;
}

std::uint32_t heat_level(float value, float step) {
    // NaN is tested by itself because it would pass the comparison with 75 and go on to the
    // division.
    if (std::isnan(value) || value < 75.0f) return 0;
    using x87::Value;
    // With a step of 10, 95 gives level 2, while 200 gives 12.5 and is held to 7.
    const std::int32_t level = ((Value(value) - Value(75.0)) / Value(step)).i32();
    // A quotient too large for 32 bits converts to INT32_MIN, which the clamp below would turn
    // into 0, the coolest level, instead of the hottest.
    if (level == INT32_MIN) return 7;  // past the integer range
    return static_cast<std::uint32_t>(std::clamp(level, 0, 7));
}

std::array<std::uint32_t, 6> fill_window_counts(const std::array<std::uint32_t, 6>& counts) {
    std::array<std::uint32_t, 6> out = counts;
    for (std::size_t k = 0; k < 6; ++k) {
        if (counts[k] != unset_window_count) continue;
        // Looks at the other five places in turn, wrapping past the end. With "-" for unset, {-,
        // 4, -, -, 7, -} becomes {4, 4, 7, 7, 7, 4}: the last place passes over the unset first
        // one and takes the 4.
        for (std::size_t step = 1; step < 6; ++step) {
            const std::uint32_t next = counts[(k + step) % 6];
            if (next != unset_window_count) {
                out[k] = next;
                break;
            }
        }
    }
    return out;
}

LampWords lamp_words(std::uint32_t lamp_a, std::uint32_t lamp_b, std::uint8_t lamp_switch) {
    LampWords w;
    // Only the near words depend on the switch; the far words are filled either way. With fields 3
    // and 16 and the switch at 1, near is 12 and 2 and far is 6 and 128; with the switch at 0,
    // near stays 0 and `off` is 1.
    if (lamp_switch == 1) {
        w.near_a = lamp_a * 4;
        w.near_b = lamp_b >> 3;
    }
    w.far_a = w.far_a_copy = lamp_a * 2;
    w.far_b = lamp_b << 3;
    w.off = (lamp_switch != 1 || (lamp_a == 0 && lamp_b == 0)) ? 1 : 0;
    return w;
}

ViewWords viewer_words(const ViewWords& view, bool lens_flare_on) {
    ViewWords w = view;
    // Negating as an unsigned word keeps INT32_MIN defined: it stays as it is.
    for (std::int32_t& p : w.position) p = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(p));
    if (!lens_flare_on) w.lens_flare = 0;
    return w;
}

std::uint32_t current_car(const ShareInputs& in) {
    return in.live_cell || in.view_car_word >= 8 ? 0 : in.view_car_word;
}

SoundObjectsAnswer share_all_cars(std::uint32_t file, std::uint32_t sound_count, bool sound_off) {
    // File 33 gives no count at all, whereas sound off still gives one, of 0. Otherwise a count of
    // 9 is not shown and 10 is.
    if (file == 33) return {};
    const std::uint32_t count = sound_off ? 0 : sound_count;
    return {count > 9, true, count};
}

namespace {

namespace f = shared_fields;
// Stops the build if the physics layout's running_max comes to lie at or below byte 1240, the
// extra-wheel byte.
static_assert(f::extra_wheel < physics::car::running_max);

Error share_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The span must hold the whole matrix from `at` on. Copying the bytes means that `at` need not be
// aligned for floats.
x87::Matrix4 matrix_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    x87::Matrix4 m;
    std::memcpy(m.m.data(), bytes.data() + at, sizeof(m.m));
    return m;
}

// The car number behind a shown-car place: 0 is refused, a word that is no car handle is fatal.
Result<std::uint32_t> car_at_place(std::uint32_t handle) {
    if (handle == 0) return share_refused(null_car_block);
    return race::blocks_store::checked_handle_car(handle);
}

// The reference points into the live car blocks, so a set through it changes the car itself
// although the inputs are const.
ImageRef<blocks::car_size> block(const ShareInputs& in, std::uint32_t car) {
    return ImageRef<blocks::car_size>(in.cars.data() + std::size_t{car} * blocks::car_size);
}

// A word of a record the caller hands in; 0 past its end.
std::uint32_t load_word(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t w = 0;
    if (bytes.size() >= at + 4) std::memcpy(&w, bytes.data() + at, 4);
    return w;
}

std::span<const std::uint8_t> model_record(const ShareInputs& in, std::uint32_t file) {
    return in.models.subspan(std::size_t{file} * blocks::car_model_size, blocks::car_model_size);
}

// The viewed car's camera words: its view, the camera position's two words and float, the start
// heading, roll and pitch stored pitch first, and the flag byte.
void take_camera(fields::CameraRecord& camera, ImageCRef<blocks::car_size> car) {
    namespace c = fields::camera;
    camera.set_u32(c::pending_view, car.u32(f::camera_view));
    camera.set_u64(c::position_xy, car.u64(f::camera_position));
    camera.set_u32(c::position_z, car.u32(f::camera_position + 8));
    camera.set_u32(c::start_pitch, car.u32(f::camera_turns + 8));
    camera.set_u64(c::start_heading_roll, car.u64(f::camera_turns));
    camera.set_u32(c::flag, car.u8(f::camera_flag));
}

// The lamp words from the parts record, the lit and handbrake flags (the lit byte is passed on
// once: it is cleared in the current car), the engine speed and the camera words.
void share_viewed_words(SharedCarState& state, const ShareInputs& in, ImageCRef<blocks::car_size> car) {
    state.lamps = lamp_words(load_word(in.parts, parts_lamp_a), load_word(in.parts, parts_lamp_b), in.lamp_switch);
    state.lit = car.u8(f::lit) != 0 ? 1 : 0;
    if (state.lit) block(in, current_car(in)).set_u8(f::lit, 0);
    state.handbrake = car.u32(f::handbrake) != 0 ? 1 : 0;
    // This comes after the lit byte was cleared in the car, so with flags_off at 1 a set byte is
    // used up and still shared as 0.
    if (in.flags_off == 1) state.lit = state.handbrake = 0;
    using x87::Value;
    // A word of 268,435,456 (2^28) gives 0.5 before the offset is added. Only the finished sum is
    // narrowed to a float.
    state.scaled = (Value(car.i32(f::scaled_word)) * Value(0x1p-29) + Value(in.scale_offset)).f32();
    state.engine_speed = car.f32(f::engine_speed);
    state.viewed_float = car.f32(f::viewed_float_word);
    take_camera(state.camera, car);
}

// The viewed car's figures, position, matrices and lamp points; gives its file number.
Result<std::uint32_t> share_viewed_car(SharedCarState& state, const ShareInputs& in) {
    if (in.viewed_car >= 8) return share_refused(viewed_car_past);
    // The viewed car is a place number, not a block number: the handle stored at that place
    // decides which block is read.
    const std::uint32_t handle = in.places[in.viewed_car];
    if (handle == 0) return share_refused(viewed_car_null);
    const auto car = block(in, race::blocks_store::checked_handle_car(handle));
    const std::uint32_t file = car_file_number(car.i32(f::car_kind));
    ZELK_TRY(check_file_number(file));
    std::array<std::int32_t, 6> words{};
    std::memcpy(words.data(), model_record(in, file).data() + model_lamp_words, sizeof(words));
    state.lamp_figures = ZELK_TRY(lamp_figures(words));
    for (std::size_t k = 0; k < 3; ++k) state.viewed_position[k] = x87::Value(car.i32(f::position + 4 * k)).f32();

    state.car_matrix = matrix_at(in.parts, parts_first_matrix);
    x87::Matrix4 scratch = state.car_matrix;
    // The order matters: the pose is built from the two parts matrices, the car-to-view matrix
    // from the pose, and the lamp points below from the car-to-view matrix.
    race::compose_matrices(state.car_pose, state.car_matrix, matrix_at(in.parts, parts_second_matrix), scratch);
    race::compose_matrices(state.car_to_view, state.car_pose, in.view_matrix, scratch);
    state.lamp_points = lamp_points(state.lamp_figures, state.car_to_view);
    state.listener_near = in.parts_count > 15 ? 1 : 0;
    state.viewer = viewer_words(in.view, in.lens_flare_on);
    if (in.race_figures) *in.race_figures = state.lamp_figures;
    share_viewed_words(state, in, car);
    return file;
}

// Slot k's pending camera view, cleared in its snapshot record; 0 without a snapshot table.
std::uint32_t take_pending_word(const ShareInputs& in, std::uint32_t slot) {
    const std::size_t at = std::size_t{slot} * race::snapshot::record_size + race::frame_view::snapshot_at::camera_view;
    if (in.snapshot_table.size() < at + 4) return 0;
    std::uint32_t word = 0;
    std::memcpy(&word, in.snapshot_table.data() + at, 4);
    std::memset(in.snapshot_table.data() + at, 0, 4);
    return word;
}

void fill_fifth_wheel(CarDrawItem::FifthWheel& fifth, ImageCRef<blocks::car_size> car) {
    for (std::size_t k = 0; k < 3; ++k) {
        fifth.words[k] = car.u32(f::fifth_wheel_words + 4 * k);
        fifth.floats[k] = car.f32(f::fifth_wheel_floats + 4 * k);
    }
}

}  // namespace

// Leaves the item's handed_back, animation, window_counts and parts_shown alone, because they
// still hold the last drawing's results, which fill_item hands back afterwards.
void read_draw_item(CarDrawItem& item, ImageRef<blocks::car_size> car, std::uint32_t handle,
                    std::span<const std::uint8_t> models, float level_step) {
    const std::int32_t countdown = car.i32(physics::car::hit_timer);
    if (countdown != 0) {
        item.crashed = 1;
        // Each call takes one off the timer in the live block, so a second call in a frame would
        // shorten the crash. A timer of 1 still marks this frame as crashed and leaves 0 for the
        // next.
        car.set_i32(physics::car::hit_timer, countdown - 1);
    }
    const std::uint32_t file = car_file_number(car.i32(f::car_kind));
    item.heat_level = heat_level(car.f32(f::coolant), level_step);
    item.engine_level = heat_level(car.f32(f::engine_damage), level_step);
    item.handle = item.handle_copy = handle;
    item.zeros = {};
    item.file_number = file;
    std::memcpy(item.model_vector.data(),
                models.subspan(std::size_t{file} * blocks::car_model_size, blocks::car_model_size).data() + model_vector_at,
                item.model_vector.size());
    item.engine_speed = car.f32(f::engine_speed);
    item.light_colour = car.u32(f::light_colour);
    for (std::size_t w = 0; w < 4; ++w) {
        // Wheels 0 and 1 take the front speed and 2 and 3 the rear one; the two spin figures are
        // the car's own speeds, the same for all four.
        item.wheels[w].speed = car.f32(w < 2 ? f::front_wheels_speed : f::rear_wheels_speed);
        item.wheels[w].spin_x = car.f32(f::sideways_speed);
        item.wheels[w].zero = 0;
        item.wheels[w].spin_z = car.f32(f::forward_speed);
    }
    fields::copy_wheel_states(car, item.wheel_groups);
    const std::uint8_t air_flags = car.u8(f::flags_byte);
    for (std::size_t w = 0; w < 4; ++w) {
        // A wheel loses its surface word only when it is off the ground and its flag bit is set.
        // With flags 5 (bits 0 and 2), wheels 0 and 2 get 0 while their squeeze is 0; wheels 1 and
        // 3 keep their surfaces even in the air.
        const bool cleared = car.u32(f::squeeze + 4 * w) == 0 && (air_flags >> w & 1) != 0;
        item.wheel_groups.set_u32(w * fields::wheel_entry_size + 8, cleared ? 0 : car.u32(f::wheel_surfaces + 4 * w));
    }
    item.fifth_present = car.u8(f::extra_wheel) != 0 ? 1 : 0;
    // Without a fifth wheel the item keeps its earlier fifth-wheel figures, so a reader must test
    // fifth_present first.
    if (item.fifth_present) fill_fifth_wheel(item.fifth, car);
    for (std::size_t k = 0; k < 8; ++k) item.octants[k] = car.u32(f::octants + 4 * k);
}

namespace {

void fill_item(CarDrawItem& item, ImageRef<blocks::car_size> car, std::uint32_t handle, std::uint32_t slot,
               const ShareInputs& in) {
    read_draw_item(item, car, handle, in.models, in.level_step);
    item.snapshot_word = take_pending_word(in, slot);
    // These writes go from the item to the car. A newly made state therefore puts zeros into the
    // car's words until a drawing has filled the item.
    for (std::size_t k = 0; k < 8; ++k) car.set_u32(f::handed_back + 4 * k, item.handed_back[k]);
    for (std::size_t k = 0; k < 17; ++k) car.set_u32(f::animation + 4 * k, item.animation[k]);
    // The gaps are filled in a copy: the car gets the completed counts while the item keeps its
    // unset marks.
    const auto counts = fill_window_counts(item.window_counts);
    for (std::size_t k = 0; k < 6; ++k) car.set_u32(f::window_counts + 4 * k, counts[k]);
}

}  // namespace

Status share_car_state(SharedCarState& state, const ShareInputs& in) {
    const std::uint32_t shown = std::min<std::uint32_t>(in.snapshots, 8);
    // Checks every shown place before anything is written, so a null place in a late slot is
    // refused before any hit timer, lit byte or pending view has changed.
    for (std::uint32_t k = 0; k < shown; ++k) {
        const std::uint32_t car = ZELK_TRY(car_at_place(in.places[k]));
        ZELK_TRY(check_file_number(car_file_number(block(in, car).i32(f::car_kind))));
    }
    const std::uint32_t viewed_file = ZELK_TRY(share_viewed_car(state, in));
    for (std::uint32_t k = 0; k < shown; ++k) {
        // After the loop the stored word names the last shown slot; with no slots shown it is left
        // as it was.
        if (in.store_current_car) *in.store_current_car = k;
        const std::uint32_t car = ZELK_TRY(car_at_place(in.places[k]));
        fill_item(state.items[k], block(in, car), in.places[k], k, in);
        // Must follow fill_item, since the marks record is made from the finished item.
        if (in.marks_settings) share_marks_car(*in.marks_settings, k, state.items[k]);
    }
    state.sound_objects_shown = 0;
    state.sound_objects_shown = share_all_cars(viewed_file, in.sound_count, in.sound_off).shown ? 1 : 0;
    InlineSection<fields::CameraRecord> camera(state.camera);
    // The camera words come from the viewed car but go to the current car, which is found from the
    // view's car word or is car 0, not from the slot number the loop has stored.
    fields::copy_camera_back(block(in, current_car(in)), camera);
    return ok();
}

}  // namespace zelk::drive
