// The shared car state's pieces: file numbers of the car kinds, light figures and lamp points,
// heat levels, the window counts and the sound objects' answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "drive/share_car_state.hpp"
#include "hud/textures/map_step.hpp"
#include "physics/contact_layout.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session_fields.hpp"

namespace zelk::drive {
namespace {

// Kinds below 0 are held at file 0 and kinds above 33 at file 33, so 40 gives 33. In between the
// number is mostly the kind itself, with exceptions: 6 goes to 11, 31 shares file 30 with kind 30,
// and 32 goes to 31.
TEST(ShareCarState, CarKindsMapToTheirFiles) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{-4, 0}, {0, 0}, {5, 5}, {6, 11}, {7, 7}, {30, 30},
                                                            {31, 30}, {32, 31}, {33, 33}, {40, 33}};
    for (auto [kind, file] : cases) EXPECT_EQ(car_file_number(kind), file) << kind;
    // 33 is the last number accepted, which is also the highest the mapping above gives, so a
    // mapped kind in this table passes the check.
    EXPECT_TRUE(check_file_number(33).ok());
    EXPECT_EQ(check_file_number(34).error().text, file_number_past);
}

TEST(ShareCarState, LightFiguresAndTheirLimit) {
    // A figure is the word times 65,536 / 1,000: 32,767,000 gives 32,767 * 65,536 = 2,147,418,112,
    // which still fits a signed 32-bit word.
    EXPECT_EQ(*light_figure(32767000), 2147418112);
    // 32,768,000 would give exactly 2^31, one more than a signed word holds, so it is refused. The
    // same size below zero gives -2^31, which fits, so the limit is not symmetric.
    EXPECT_EQ(light_figure(32768000).error().text, light_figure_leaves);
    EXPECT_EQ(*light_figure(-32768000), std::numeric_limits<std::int32_t>::min());
    // -1 gives -65.536; rounding down would make it -66.
    EXPECT_EQ(*light_figure(-1), -65) << "truncated toward zero";

    // Two lamps of x, y and z each. Only the y figures, words 1 and 4, are lowered by 45,875 after
    // scaling: 2,000 gives 131,072 - 45,875 = 85,197.
    const std::array<std::int32_t, 6> words{1000, 2000, 3000, 500, 1000, -1000};
    const auto figures = *lamp_figures(words);
    EXPECT_EQ(figures, (std::array<std::int32_t, 6>{65536, 131072 - 45875, 196608, 32768, 65536 - 45875, -65536}));
    // One word out of range refuses all six. The word is a y, and 2^31 - 45,875 would fit again,
    // so the range has to be tested on the scaled figure before it is lowered.
    const std::array<std::int32_t, 6> bad{0, 0, 0, 0, 32768000, 0};
    EXPECT_FALSE(lamp_figures(bad).ok());
}

TEST(ShareCarState, LampPointsTurnIntoTheView) {
    x87::Matrix4 m;
    // A quarter turn about y (x -> -z, z -> x), then 1,000 along z.
    m.m = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1000, 1};
    // Each lamp gives two points, first with its x negated and then with x as given, so four
    // points come from two lamps. Points are row vectors with the translation in the last row:
    // (-10, 20, 30) turns to x = 30 and z = 10 + 1,000 = 1,010, while (10, 20, 30) gives z = 990.
    const auto points = lamp_points({10, 20, 30, 40, 50, 60}, m);
    EXPECT_EQ(points[0], (std::array<std::int32_t, 3>{30, 20, 1010}));
    EXPECT_EQ(points[1], (std::array<std::int32_t, 3>{30, 20, 990}));
    EXPECT_EQ(points[3], (std::array<std::int32_t, 3>{60, 50, 960}));
}

TEST(ShareCarState, HeatLevels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, std::uint32_t> cases[] = {{nan, 0}, {20.0f, 0}, {75.0f, 0}, {79.0f, 0}, {84.0f, 1} /* rounded to nearest */, {85.0f, 1},
                                                     {104.0f, 3}, {1.0e6f, 7}, {1.0e30f, 7}};
    for (auto [value, level] : cases) EXPECT_EQ(heat_level(value, 10.0f), level) << value;
}

TEST(ShareCarState, UnsetWindowCountsTakeTheNextSetOne) {
    const std::uint32_t u = unset_window_count;
    // With no set count anywhere there is nothing to take, so the search has to end after one
    // round and leave the six unset.
    EXPECT_EQ(fill_window_counts({u, u, u, u, u, u}), (std::array<std::uint32_t, 6>{u, u, u, u, u, u}));
    EXPECT_EQ(fill_window_counts({u, u, u, 4, u, u}), (std::array<std::uint32_t, 6>{4, 4, 4, 4, 4, 4}));
    // An unset slot looks forward, not back: slot 1 takes 3 from slot 2 and not 1 from slot 0, and
    // slots 3 and 4 both take 6 from slot 5.
    EXPECT_EQ(fill_window_counts({1, u, 3, u, u, 6}), (std::array<std::uint32_t, 6>{1, 3, 3, 6, 6, 6}));
    // Slot 5 looks on from slot 0, which is itself unset, and so reaches the 2 in slot 1.
    EXPECT_EQ(fill_window_counts({u, 2, 3, 4, 5, u}), (std::array<std::uint32_t, 6>{2, 2, 3, 4, 5, 2})) << "wrapping";
}

TEST(ShareCarState, SoundObjectsAreShownAboveNineExceptForFile33) {
    // File 33 differs from sound being off: here no count is present at all, while with sound off
    // a count is present and is 0.
    EXPECT_FALSE(share_all_cars(33, 50, false).shown);
    EXPECT_FALSE(share_all_cars(33, 50, false).count_present);
    EXPECT_TRUE(share_all_cars(4, 10, false).shown);
    EXPECT_FALSE(share_all_cars(4, 9, false).shown);
    const auto off = share_all_cars(4, 50, true);
    EXPECT_FALSE(off.shown);
    EXPECT_EQ(off.count, 0u);
    EXPECT_TRUE(off.count_present);
}

// Two cars of kind 5 in places 0 and 1 with one model record, the viewed car's parts record
// holding two matrices that move it 100 and then 20 along x, and a view 1,000 along z.
struct SharedCars {
    // The inputs refer to this object's own vectors, and tests write into those after construction
    // and expect the sharing to see it. Copying the object or resizing a vector would leave the
    // inputs referring to the old storage.
    SharedCars() {
        // Places hold handles, not indexes, and 0 means an empty place. Places 2 .. 7 stay empty,
        // which the refusal cases rely on.
        for (std::uint32_t c = 0; c < 2; ++c) {
            in.places[c] = race::blocks_store::car_handle(c);
            car(c).set_i32(shared_fields::car_kind, 5);
        }
        // The number of shown slots: slots 0 and 1 are shared and each needs a car in its place.
        in.snapshots = 2;
        in.cars = cars;
        const std::array<std::int32_t, 6> figures{1000, 1000, 2000, 500, 1000, -1000};
        // The record is put at index 5 to match the cars' kind, whose file number is also 5. The
        // figures become 65,536, 19,661, 131,072 and 32,768, 19,661, -65,536.
        std::memcpy(models.data() + 5 * blocks::car_model_size + model_lamp_words, figures.data(), 24);
        models[5 * blocks::car_model_size + model_vector_at] = 0x7E;
        in.models = models;
        put_matrix(parts_first_matrix, 100);
        put_matrix(parts_second_matrix, 20);
        in.parts = parts;
        in.view_matrix.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1000, 1};
        // With this step, heat level 1 is reached at 80 degrees and level 2 at 85.
        in.level_step = 5.0f;
    }
    // A view into the block, not a copy, so a test can both set a car's inputs and read what the
    // sharing wrote back. The vector holds eight blocks, so c must be below 8.
    ImageRef<blocks::car_size> car(std::uint32_t c) {
        return ImageRef<blocks::car_size>(cars.data() + c * blocks::car_size);
    }
    void put_matrix(std::size_t at, float x) {
        // The move sits in element 12, the x of the last row, in the same row-vector layout as the
        // view matrix.
        const std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        std::memcpy(parts.data() + at, m.data(), sizeof(m));
    }
    std::vector<std::uint8_t> cars = std::vector<std::uint8_t>(8 * blocks::car_size, 0);
    std::vector<std::uint8_t> models = std::vector<std::uint8_t>(blocks::CarModels::size, 0);
    std::vector<std::uint8_t> parts = std::vector<std::uint8_t>(480, 0);
    ShareInputs in;
    SharedCarState state;
};

TEST(Sharing, TheViewedCarsMatricesAndLampPoints) {
    SharedCars t;
    auto& in = t.in;
    auto& state = t.state;
    auto car = [&](std::uint32_t c) { return t.car(c); };
    in.viewed_car = 1;
    // The block holds the position as an integer word, and the shared state holds it as a float.
    car(1).set_i32(shared_fields::position, -7);
    ASSERT_TRUE(share_car_state(state, in));
    EXPECT_EQ(state.viewed_position[0], -7.0f);
    // The two parts matrices and the view are multiplied together: 100 + 20 along x, and the
    // view's 1,000 along z.
    EXPECT_EQ(state.car_to_view.m[12], 120.0f);
    EXPECT_EQ(state.car_to_view.m[14], 1000.0f);
    // Lamp 1 at (+-65,536, 65,536 - 45,875, 131,072) moved by (120, 0, 1,000).
    EXPECT_EQ(state.lamp_points[0], (std::array<std::int32_t, 3>{-65536 + 120, 19661, 132072}));
    EXPECT_EQ(state.lamp_points[3], (std::array<std::int32_t, 3>{32768 + 120, 19661, -65536 + 1000}));
}

TEST(Sharing, EachShownCarsItemAndWhatItHandsBack) {
    SharedCars t;
    auto& in = t.in;
    auto& state = t.state;
    auto car = [&](std::uint32_t c) { return t.car(c); };
    car(1).set_u32(shared_fields::octants + 12, 0xAB);
    car(1).set_f32(shared_fields::coolant, 86.0f);  // (86 - 75) / 5 = 2.2
    car(1).set_f32(shared_fields::engine_damage, 500.0f);
    car(1).set_f32(shared_fields::front_wheels_speed, 3.0f);
    car(1).set_f32(shared_fields::rear_wheels_speed, 4.0f);
    car(1).set_f32(shared_fields::sideways_speed, 0.5f);
    car(1).set_f32(shared_fields::forward_speed, 9.0f);
    car(1).set_u32(shared_fields::light_colour, 0x808080);
    // The item goes in both directions. Its window counts, animation and handed-back words are set
    // before the call because the sharing writes them out to the car, while the other fields are
    // filled from the car.
    CarDrawItem& item = state.items[1];
    item.window_counts = {unset_window_count, 4, unset_window_count, unset_window_count, unset_window_count,
                          unset_window_count};
    item.animation[16] = 77;
    item.handed_back[7] = 5;
    ASSERT_TRUE(share_car_state(state, in));
    EXPECT_EQ(item.octants[3], 0xABu);
    EXPECT_EQ(item.heat_level, 2u);
    EXPECT_EQ(item.engine_level, 7u);
    EXPECT_EQ(item.file_number, 5u);
    EXPECT_EQ(item.handle, race::blocks_store::car_handle(1));
    EXPECT_EQ(item.model_vector[0], 0x7E);
    EXPECT_EQ(item.light_colour, 0x808080u);
    // Wheels 1 and 2 are the two sides of the split between front and rear speed, so a shift by
    // one wheel would show here.
    EXPECT_EQ(item.wheels[1].speed, 3.0f);
    EXPECT_EQ(item.wheels[2].speed, 4.0f);
    EXPECT_EQ(item.wheels[3].spin_x, 0.5f);
    EXPECT_EQ(item.wheels[3].spin_z, 9.0f);
    // Word 16 of the animation lies 64 bytes into the car's field, and handed-back word 7 lies 28
    // bytes into its own.
    EXPECT_EQ(car(1).u32(shared_fields::animation + 64), 77u);
    EXPECT_EQ(car(1).u32(shared_fields::handed_back + 28), 5u);
    // The single set count, 4 in slot 1, fills all six slots, slots 2 .. 5 by wrapping round,
    // before the counts are written to the car.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(car(1).u32(shared_fields::window_counts + 4 * k), 4u) << k;
    EXPECT_EQ(state.items[2].handle, 0u);  // past the shown slots
}

TEST(Sharing, RefusalsAndTheSoundObjects) {
    struct Case {
        // The changes a case makes to a fresh pair of cars, and the outcome. When an error is
        // named, the shown value is not looked at.
        const char* what;
        std::function<void(SharedCars&)> set;
        std::string_view error;  // empty: shares
        std::uint8_t shown;
    };
    const std::vector<Case> cases{
        {"ten sounds", [](SharedCars& t) { t.in.sound_count = 10; }, "", 1},
        {"nine sounds", [](SharedCars& t) { t.in.sound_count = 9; }, "", 0},
        {"sound off", [](SharedCars& t) { t.in.sound_count = 10, t.in.sound_off = true; }, "", 0},
        {"file 33", [](SharedCars& t) { t.in.sound_count = 10, t.car(0).set_i32(shared_fields::car_kind, 40); }, "", 0},
        {"an empty shown place", [](SharedCars& t) { t.in.places[1] = 0; }, null_car_block, 0},
        {"an empty place past the snapshots", [](SharedCars& t) { t.in.places[1] = 0, t.in.snapshots = 1; }, "", 0},
        {"a viewed car past eight", [](SharedCars& t) { t.in.viewed_car = 8; }, viewed_car_past, 0},
        {"an empty viewed place", [](SharedCars& t) { t.in.viewed_car = 3; }, viewed_car_null, 0},
    };
    for (const Case& c : cases) {
        SharedCars t;
        // This runs after the constructor, so a case needs to name only what differs. Emptying
        // place 1 is refused while two slots are shown and accepted with one; viewing place 3 is
        // refused though it lies past the shown slots, since the viewed car is needed in its own
        // right.
        c.set(t);
        const Status s = share_car_state(t.state, t.in);
        if (c.error.empty()) {
            ASSERT_TRUE(s) << c.what;
            EXPECT_EQ(t.state.sound_objects_shown, c.shown) << c.what;
        } else {
            ASSERT_FALSE(s) << c.what;
            EXPECT_EQ(s.error().text, c.error) << c.what;
        }
    }
}

TEST(ShareCarState, LampWords) {
    // near_a is a * 4, near_b is b / 8, far_a and its copy are a * 2 and far_b is b * 8. Only the
    // near words depend on the switch. In the first case 0x80000010 moves down to 0x10000002 with
    // no sign bits filled in, and moving up drops the top bit, leaving 0x80.
    struct Case {
        std::uint32_t a, b;
        std::uint8_t lamp_switch;
        LampWords words;
    };
    const Case cases[] = {
        {3, 0x80000010u, 1, {12, 0x10000002u, 6, 6, 0x80u, 0}},  // lamp_b shifts as an unsigned word
        {3, 16, 0, {0, 0, 6, 6, 128, 1}},                         // switch off: near words 0, lamps off
        {0, 0, 1, {0, 0, 0, 0, 0, 1}},                            // both fields 0: lamps off
        {0, 8, 2, {0, 0, 0, 0, 64, 1}},                           // only 1 counts as on
    };
    for (const Case& c : cases) {
        const LampWords w = lamp_words(c.a, c.b, c.lamp_switch);
        EXPECT_EQ(w.near_a, c.words.near_a) << c.a << " " << c.b;
        EXPECT_EQ(w.near_b, c.words.near_b) << c.a << " " << c.b;
        EXPECT_EQ(w.far_a, c.words.far_a);
        EXPECT_EQ(w.far_a_copy, c.words.far_a_copy);
        EXPECT_EQ(w.far_b, c.words.far_b);
        EXPECT_EQ(w.off, c.words.off) << c.a << " " << c.b << " " << int(c.lamp_switch);
    }
}

TEST(Sharing, TheViewedCarsFlagsAndLampWords) {
    // The flags are read for the viewed car, car 1, but the lit byte is cleared in a car chosen
    // separately: the one the view's car word names when the cell is not live, and car 0 when the
    // cell is live or the word is out of range.
    struct Case {
        const char* what;
        bool live;
        std::uint32_t view_car_word;
        std::uint8_t flags_off;
        std::uint8_t lit, handbrake;
        std::uint32_t cleared_car;  // whose lit byte is cleared
    };
    const Case cases[] = {
        {"live cell", true, 1, 0, 1, 1, 0},
        {"a worker's copy", false, 1, 0, 1, 1, 1},
        {"a car word past eight", false, 9, 0, 1, 1, 0},
        {"flags cleared again", false, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SharedCars t;
        t.in.viewed_car = 1;
        t.in.live_cell = c.live;
        t.in.view_car_word = c.view_car_word;
        t.in.flags_off = c.flags_off;
        t.in.lamp_switch = 1;
        // Both cars start lit, so the check at the end shows which one byte was cleared and that
        // the other was left.
        for (std::uint32_t car = 0; car < 2; ++car) t.car(car).set_u8(shared_fields::lit, 1);
        t.car(1).set_u32(shared_fields::handbrake, 5);
        t.car(1).set_f32(shared_fields::engine_speed, 6500.0f);
        // 1 gives a near word of 4; 96 gives 96 / 8 = 12 near and 96 * 8 = 768 far.
        const std::uint32_t lamp_state = 1, light_bits = 96;
        std::memcpy(t.parts.data() + parts_lamp_a, &lamp_state, 4);
        std::memcpy(t.parts.data() + parts_lamp_b, &light_bits, 4);
        ASSERT_TRUE(share_car_state(t.state, t.in)) << c.what;
        EXPECT_EQ(t.state.lit, c.lit) << c.what;
        // The handbrake word 5 is shared as 1: any nonzero word counts as on. In the last case
        // both flags are shared as 0, yet the car's lit byte is still used up.
        EXPECT_EQ(t.state.handbrake, c.handbrake) << c.what;
        EXPECT_EQ(t.state.engine_speed, 6500.0f);
        EXPECT_EQ(t.state.lamps.near_a, 4u);
        EXPECT_EQ(t.state.lamps.near_b, 12u);
        EXPECT_EQ(t.state.lamps.far_b, 768u);
        for (std::uint32_t car = 0; car < 2; ++car)
            EXPECT_EQ(t.car(car).u8(shared_fields::lit), car == c.cleared_car ? 0 : 1) << c.what << " car " << car;
    }
}

// The HUD's map step marks a car's map redrawn in a byte of its own: the sharing neither takes
// that mark for the lit byte nor clears it when it passes the lit byte on.
TEST(Sharing, TheMapsRedrawMarkAndTheLitByteAreApart) {
    struct Case {
        std::uint8_t redrawn, lit;
        std::uint8_t shared_lit, redrawn_after;
    };
    // A mark without the lit byte must share as unlit, both together must leave the mark set, and
    // the lit byte alone must not set the mark.
    for (const Case& c : {Case{1, 0, 0, 1}, Case{1, 1, 1, 1}, Case{0, 1, 1, 0}}) {
        SharedCars t;
        t.car(0).set_u8(race::map_car::redrawn, c.redrawn);
        t.car(0).set_u8(shared_fields::lit, c.lit);
        ASSERT_TRUE(share_car_state(t.state, t.in));
        EXPECT_EQ(t.state.lit, c.shared_lit) << int(c.redrawn) << int(c.lit);
        EXPECT_EQ(t.car(0).u8(race::map_car::redrawn), c.redrawn_after) << int(c.redrawn) << int(c.lit);
        EXPECT_EQ(t.car(0).u8(shared_fields::lit), 0) << "passed on once";
    }
}

TEST(Sharing, TheCameraWordsGoBackToTheCurrentCar) {
    SharedCars t;
    // The camera is read from car 1 and, with the cell not live and the car word 0, written back
    // to car 0. Two different cars are needed here, or the values would already be in place before
    // the call.
    t.in.viewed_car = 1;
    t.in.live_cell = false;
    t.in.view_car_word = 0;
    auto viewed = t.car(1);
    viewed.set_u32(shared_fields::camera_view, 7);
    viewed.set_u32(shared_fields::camera_position, 11);
    viewed.set_u32(shared_fields::camera_position + 4, 12);
    // The third position word is a float, unlike the two before it, which are integers; it must be
    // read and written back as one.
    viewed.set_f32(shared_fields::camera_position + 8, 13.5f);
    // The turns are 0.25, 0.5 and 0.75, all different, so that a swapped order shows.
    for (std::size_t k = 0; k < 3; ++k) viewed.set_f32(shared_fields::camera_turns + 4 * k, 0.25f * float(k + 1));
    viewed.set_u8(shared_fields::camera_flag, 9);
    ASSERT_TRUE(share_car_state(t.state, t.in));
    namespace c = fields::camera;
    EXPECT_EQ(t.state.camera.u32(c::pending_view), 7u);
    // The car's third turn lands in the pitch and its first in the heading and roll. The way back
    // has to undo this order, which the loop over the current car's turns checks.
    EXPECT_EQ(t.state.camera.f32(c::start_pitch), 0.75f) << "the pitch is stored before heading and roll";
    EXPECT_EQ(t.state.camera.f32(c::start_heading_roll), 0.25f);
    auto current = t.car(0);
    EXPECT_EQ(current.u32(shared_fields::camera_view), 7u);
    EXPECT_EQ(current.u32(shared_fields::camera_position + 4), 12u);
    EXPECT_EQ(current.f32(shared_fields::camera_position + 8), 13.5f);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(current.f32(shared_fields::camera_turns + 4 * k), 0.25f * float(k + 1)) << k;
    EXPECT_EQ(current.u8(shared_fields::camera_flag), 1) << "the flag word comes back as a byte";
}

TEST(Sharing, ListenerNearAndTheCurrentCarWord) {
    for (auto [count, near] : {std::pair{15u, 0}, std::pair{16u, 1}}) {
        SharedCars t;
        // 99 is no slot number, so the final value proves that the word was written. With two
        // shown slots the last one is 1.
        std::uint32_t current = 99;
        t.in.parts_count = count;
        t.in.store_current_car = &current;
        ASSERT_TRUE(share_car_state(t.state, t.in));
        EXPECT_EQ(t.state.listener_near, near) << count;
        EXPECT_EQ(current, 1u) << "left at the last shown slot";
    }
}

TEST(Sharing, WheelGroups) {
    SharedCars t;
    auto car = t.car(1);
    // The copy entries run in groups of four, one for each wheel, so group B starts at entry 0 and
    // group F at entry 16.
    for (std::size_t w = 0; w < 4; ++w) {
        car.set_u32(shared_fields::wheel_surfaces + 4 * w, 40 + w);
        car.set_u32(shared_fields::squeeze + 4 * w, w == 1 || w == 2 ? 0 : 100);
        car.set_u32(fields::wheel_copy_entries[w].source, 10 + w);  // group B
        car.set_f32(fields::wheel_copy_entries[16 + w].source, 0.5f + float(w));  // group F, floats
    }
    // The wheels are numbered from 1 in the notes here but from 0 in the loops: indexes 0 and 1
    // are flagged, and indexes 1 and 2 have a squeeze of 0.
    car.set_u8(shared_fields::flags_byte, 0x10 | 0x02 | 0x01);  // wheels 1 and 2 flagged
    ASSERT_TRUE(share_car_state(t.state, t.in));
    const auto& groups = t.state.items[1].wheel_groups;
    // A surface is dropped to 0 only when both conditions hold. Index 0 is flagged but squeezed
    // and keeps 40; index 2 has no squeeze but no flag and keeps 42.
    const std::uint32_t group_a[] = {40, 0, 42, 43};  // only wheel 2 is both flagged and off the ground
    for (std::size_t w = 0; w < 4; ++w) {
        // Each wheel has one entry with the groups side by side in it: group B at byte 0, group A
        // at 8 and group F at 20.
        const std::size_t entry = w * fields::wheel_entry_size;
        EXPECT_EQ(groups.u32(entry + 8), group_a[w]) << w;
        EXPECT_EQ(groups.u32(entry), 10 + w) << w;
        EXPECT_EQ(groups.f32(entry + 20), 0.5f + float(w)) << w;
    }
}

// The viewed car's scaled and float words, each slot's crash countdown and pending camera view,
// and the fifth wheel, case by case.
TEST(Sharing, FurtherViewedWordsCrashCountdownPendingWordAndFifthWheel) {
    namespace sf = shared_fields;
    // The scaled value is the word / 2^29 plus the offset: 3 * 2^26 / 2^29 = 0.375, and with 2
    // added 2.375. A countdown other than 0 marks the car crashed and then drops by one, so at 1
    // the car still counts as crashed in the step that brings it to 0.
    struct Case {
        const char* what;
        std::int32_t scaled_word;
        float offset, scaled;
        std::int32_t countdown, countdown_after;
        std::uint32_t crashed;
        std::uint8_t extra_wheel;
        bool with_snapshots;
    };
    const Case cases[] = {
        {"2^29 is one", 1 << 29, 0.5f, 1.5f, 0, 0, 0, 0, true},
        {"negative words scale", -(1 << 28), 0.0f, -0.5f, 50, 49, 1, 1, true},
        {"a last tick of the countdown", 3 << 26, 2.0f, 2.375f, 1, 0, 1, 1, false},
        {"a countdown below 0 still counts", 0, -1.0f, -1.0f, -2, -3, 1, 0, true},
    };
    for (const Case& c : cases) {
        SharedCars t;
        t.in.viewed_car = 1;
        t.in.scale_offset = c.offset;
        auto viewed = t.car(1);
        viewed.set_i32(sf::scaled_word, c.scaled_word);
        viewed.set_f32(sf::viewed_float_word, 2.25f);
        viewed.set_i32(physics::car::hit_timer, c.countdown);
        viewed.set_u8(sf::extra_wheel, c.extra_wheel);
        // The fifth wheel's words are filled in every case, so the zeros expected without the
        // extra wheel show that the sharing held them back, not that the car had none.
        for (std::size_t k = 0; k < 3; ++k) {
            viewed.set_u32(sf::fifth_wheel_words + 4 * k, 70 + k);
            viewed.set_f32(sf::fifth_wheel_floats + 4 * k, 0.5f * float(k + 1));
        }
        std::vector<std::uint8_t> snapshots(race::snapshot::table_size, 0);
        // One whole record is skipped, so this is car 1's pending view.
        const std::size_t pending = race::snapshot::record_size + race::frame_view::snapshot_at::camera_view;
        const std::uint32_t view = 6;
        std::memcpy(snapshots.data() + pending, &view, 4);
        // Without a table the item's word must be 0, and the 6 in the local copy stays where it
        // is.
        if (c.with_snapshots) t.in.snapshot_table = snapshots;
        ASSERT_TRUE(share_car_state(t.state, t.in)) << c.what;
        EXPECT_EQ(t.state.scaled, c.scaled) << c.what;
        EXPECT_EQ(t.state.viewed_float, 2.25f) << c.what;
        const CarDrawItem& item = t.state.items[1];
        EXPECT_EQ(item.crashed, c.crashed) << c.what;
        EXPECT_EQ(viewed.i32(physics::car::hit_timer), c.countdown_after) << c.what;
        EXPECT_EQ(t.state.items[0].crashed, 0u) << c.what << ": car 0 has no countdown";
        EXPECT_EQ(item.handle_copy, item.handle) << c.what;
        EXPECT_EQ(item.snapshot_word, c.with_snapshots ? view : 0u) << c.what;
        std::uint32_t left = 1;
        // Reading the pending view also clears it, so one request is handed on once and not again
        // in the next step.
        std::memcpy(&left, snapshots.data() + pending, 4);
        EXPECT_EQ(left, c.with_snapshots ? 0u : view) << c.what << ": moved out of the snapshot";
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(item.fifth.words[k], c.extra_wheel ? 70 + k : 0u) << c.what << " " << k;
            EXPECT_EQ(item.fifth.floats[k], c.extra_wheel ? 0.5f * float(k + 1) : 0.0f) << c.what << " " << k;
        }
    }
}

// The view's words pass through negated where the drawing needs them so, the lens flare only
// with its option on; the race record takes the six lamp figures.
TEST(Sharing, ViewerWordsAndTheRaceRecordsFigures) {
    ViewWords view;
    // Only the position is negated. Negating the lowest int overflows, which is undefined for
    // signed integers in C++, so the expected wrap needs unsigned arithmetic.
    view.position = {5, -7, std::numeric_limits<std::int32_t>::min()};
    view.direction = {1, 2, 3, 4};
    view.floats = {0.5f, 1.5f, 2.5f, 3.5f};
    view.extra = 9;
    view.lens_flare = 44;
    view.further = {10, 11};
    for (bool flare : {true, false}) {
        SharedCars t;
        t.in.view = view;
        t.in.lens_flare_on = flare;
        std::array<std::int32_t, 6> race_figures{};
        // The figures are written through this pointer, so the array must outlive the call. They
        // are the lowered ones the shared state keeps, not the model's raw words.
        t.in.race_figures = &race_figures;
        ASSERT_TRUE(share_car_state(t.state, t.in)) << flare;
        const ViewWords& w = t.state.viewer;
        EXPECT_EQ(w.position, (std::array<std::int32_t, 3>{-5, 7, std::numeric_limits<std::int32_t>::min()}))
            << "the lowest word wraps onto itself";
        EXPECT_EQ(w.direction, view.direction);
        EXPECT_EQ(w.floats, view.floats);
        EXPECT_EQ(w.extra, 9u);
        EXPECT_EQ(w.further, view.further);
        EXPECT_EQ(w.lens_flare, flare ? 44u : 0u) << flare;
        EXPECT_EQ(race_figures, t.state.lamp_figures);
        EXPECT_EQ(race_figures[1], 65536 - 45875) << "the y figures lowered";
    }
}

// The places chosen for the scaled and float words, the fifth wheel and the lit byte hold no
// field that the car snapshots, the race-start reset, the wheel-state copy or the watch rows name.
TEST(Sharing, TheChosenCarPlacesOverlapNoNamedField) {
    namespace sf = shared_fields;
    // One half-open byte range covers all the chosen places. It holds only while the scaled word
    // is the lowest of them and the lit byte the highest; a place moved outside these two would go
    // unchecked.
    const std::size_t from = sf::scaled_word, to = sf::lit + 1;
    // A field is clear if it ends at or before the range or starts at or after its end: four bytes
    // at from - 4 just touch it and pass, while four bytes at from - 3 overlap it by one byte.
    auto clear = [&](std::size_t at, std::size_t width) { return at + width <= from || at >= to; };
    for (const auto& field : race::frame_view::snapshot_fields)
        EXPECT_TRUE(clear(field.car_at, field.width)) << field.name;
    for (std::uint32_t car = 0; car < 8; ++car)
        for (const auto& entry : fields::race_start_entries(car, 2, 60)) EXPECT_TRUE(clear(entry.field, 4)) << entry.field;
    for (const auto& entry : fields::wheel_copy_entries) EXPECT_TRUE(clear(entry.source, 4)) << entry.source;
    for (const fields::SessionField& field : fields::session_fields()) {
        // Only offsets counted within a car block can be compared with this range; fields of other
        // cells are measured from another start.
        if (field.cell == fields::FieldCell::CarBlocks) {
            EXPECT_TRUE(clear(field.shape.offset, 4)) << field.key;
        }
    }
    for (std::size_t at : {sf::camera_flag, physics::car::hit_timer, sf::handbrake, sf::squeeze})
        EXPECT_TRUE(clear(at, 4)) << at;
}

}  // namespace
}  // namespace zelk::drive
