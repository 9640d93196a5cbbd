/*
 * Builds 52 race camera records and a set of driving figures per car model out of compact rows,
 * and writes them as 32-bit words into the byte images of GameDataTables. camera_rows lays out the
 * cameras by group and fill_camera_records gives each field its word; car_figures holds what
 * differs by model and fill_car_figures adds the shared numbers. built_tables runs both fills, and
 * game_data_tables keeps the one result for the whole process. Callers get a reference they can
 * write through, so what one changes the others see.
 */
#include "zelk/base/memory/game_data_tables.hpp"

#include <array>
#include <cstdint>
#include <type_traits>

namespace zelk::initial_data {

namespace {

// One race camera record as its 23 words: class, offset, anchor, offset turns, ease factors
// (pitch, heading, roll), the copied word, zoom, animation period and turns, then the ground,
// distance zoom, trackside height and ease direction words.
struct CameraRow {
    // A row that sets nothing else is of kind 1 with the ease factors below, so the groups in
    // camera_rows state only what departs from that.
    std::int32_t kind = 1;
    std::array<float, 3> offset{}, anchor{}, turns{};
    std::array<float, 3> ease{0.04f, 0.02f, 0.04f};
    std::int32_t period = 0;
    std::array<float, 3> animation{};
    std::int32_t ground = 0, distance_zoom = 0, height = 0, ease_direction = 0;
};

constexpr std::array<float, 3> even(float e) {
    return {e, e, e};
}
constexpr float chase_y = 1.253f, chase_z = -5.75f, tilt = 0.015625f;

// The chase view behind the car that many trackside and animated modes share.
constexpr CameraRow chase(std::int32_t kind, float heading_turn = 0) {
    // Ease stays at its defaults here. Callers that want another, such as row 35, set it after the
    // call, since assigning the result replaces the whole row.
    CameraRow r;
    r.kind = kind;
    r.offset = {0, chase_y, chase_z};
    r.turns = {tilt, heading_turn, 0};
    return r;
}

std::array<CameraRow, 52> camera_rows() {
    // Each row from 0 to 51 is set by exactly one group below. The row number is the record's
    // place in the image, so inserting a row would shift every record after it.
    std::array<CameraRow, 52> rows{};
    rows[0].anchor = {0, 0.05f, 1.75f};
    rows[1].anchor = {0, 0.71f, 0};
    rows[1].turns = {tilt, 0, 0};
    for (std::size_t n : {2, 3}) {
        rows[n].anchor = {0.375f, 0.425f, 0.75f};
        rows[n].ease = even(0.16f);
    }
    constexpr std::array<std::array<float, 2>, 3> chases{{{1.253f, -5.75f}, {2.245f, -7.375f}, {3.238f, -9.0f}}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The offset must be set after chase, which writes its own and replaces the whole row. For
        // i = 2 the record ends with offset 0, 3.238, -9 and keeps the tilt.
        rows[4 + i] = chase(1);
        rows[4 + i].offset = {0, chases[i][0], chases[i][1]};
        rows[4 + i].ground = 1;
    }
    for (std::size_t n = 7; n <= 10; ++n) {
        rows[n].kind = 2;
        rows[n].ease = even(1);
        rows[n].distance_zoom = n == 8 || n == 10 ? 1 : 0;
    }
    rows[11].kind = 0;
    rows[11].offset = {0, 0, -6};
    rows[11].turns = {0.25f, 0, 0};
    rows[11].ease = even(0.04f);
    constexpr std::array<float, 4> far{-12, -18, -30, -50};
    for (std::size_t i = 0; i < 4; ++i) {
        rows[12 + i].kind = 0;
        rows[12 + i].offset = {0, 0, far[i]};
        rows[12 + i].turns = {0.25f, 0, 0};
        rows[12 + i].ease = even(0);
    }
    // The views round the car: (row, offset y, offset z, first turn, second turn).
    struct Round {
        std::size_t row;
        float y, z, pitch, heading;
    };
    constexpr std::array<Round, 6> round{{{16, -0.2f, -3.25f, 0, 0.5f}, {17, -0.56f, -3.25f, 0.066f, 0.5f},
                                          {18, -0.2f, -3.8f, 0, 0.25f}, {19, 0, -3.8f, 0.066f, 0.25f},
                                          {20, -0.2f, -3.8f, 0, 0.75f}, {21, 0, -3.8f, 0.066f, 0.75f}}};
    // These six keep kind 1 and a zero anchor and place the view by offset and turns; the mounted
    // rows further down have a zero offset and use the anchor instead.
    for (const Round& r : round) {
        rows[r.row].offset = {0, r.y, r.z};
        rows[r.row].turns = {r.pitch, r.heading, 0};
        rows[r.row].ease = even(0.2f);
    }
    // Odd eighths, 3/8, 5/8, 1/8 and 7/8, for rows 22 to 25 in that order; these rows keep the
    // default ease.
    constexpr std::array<float, 4> corners{0.375f, 0.625f, 0.125f, 0.875f};
    for (std::size_t i = 0; i < 4; ++i) {
        rows[22 + i].offset = {0, 0.375f, -4.5f};
        rows[22 + i].turns = {0.04f, corners[i], 0};
    }
    // The views fixed on the car: (row, anchor, second turn).
    struct Mounted {
        std::size_t row;
        std::array<float, 3> anchor;
        float heading;
    };
    constexpr std::array<Mounted, 9> mounted{{{26, {0, 0, -2}, 0.5f},
                                              {27, {0, 0.9f, -0.5f}, 0.5f},
                                              {28, {-1.25f, -0.35f, 0.6f}, 0},
                                              {29, {1.25f, -0.35f, 0.6f}, 0},
                                              {30, {-1.25f, -0.35f, -0.5f}, 0.5f},
                                              {31, {1.25f, -0.35f, -0.5f}, 0.5f},
                                              {32, {0, 0.4f, 1.8f}, 0.5f},
                                              {33, {-1.6f, 0.5f, 0.4f}, 0.29f},
                                              {34, {1.6f, 0.5f, 0.4f}, 0.71f}}};
    for (const Mounted& m : mounted) {
        rows[m.row].anchor = m.anchor;
        rows[m.row].turns = {0, m.heading, 0};
        rows[m.row].ease = even(0.2f);
    }
    rows[35] = chase(0);
    rows[35].ease = even(0.2f);
    rows[36] = chase(0);
    rows[37] = chase(0);
    // Odd rows get heading 0.5 and even ones 0, while period and animation change from one pair to
    // the next: row 39 has period 200 and animation 0.5, 0, 0.5, row 40 has 50000 and 0, 100, 0.
    for (std::size_t n = 38; n <= 41; ++n) {
        rows[n] = chase(1, n % 2 == 0 ? 0.0f : 0.5f);
        rows[n].period = n < 40 ? 200 : 50000;
        rows[n].animation = n < 40 ? std::array<float, 3>{0.5f, 0, 0.5f} : std::array<float, 3>{0, 100, 0};
    }
    // Distance zoom changes with every row and height with every second one, so rows 42 to 45 have
    // height and zoom (1, 0), (1, 1), (-1, 0), (-1, 1), and rows 46 to 49 repeat that.
    for (std::size_t n = 42; n <= 49; ++n) {
        rows[n] = chase(2);
        rows[n].distance_zoom = n % 2;
        rows[n].height = n == 42 || n == 43 || n == 46 || n == 47 ? 1 : -1;
    }
    for (std::size_t n : {50, 51}) {
        rows[n].kind = 3;
        rows[n].offset = {0, 0, -3.5f};
        rows[n].turns = {0, 0.5f, 0};
        rows[n].ease = even(1);
        rows[n].period = 200;
        rows[n].ease_direction = n == 50 ? 1 : -1;
    }
    return rows;
}

// The race camera records written into the view block's records.
void fill_camera_records(decltype(GameDataTables::view_records)& image) {
    const auto rows = camera_rows();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const CameraRow& r = rows[n];
        const std::size_t at = n * blocks::view_record_size;
        // Stores three floats from the given word on: f(7, r.turns) fills words 7 to 9, bytes 28
        // to 39 of the record.
        auto f = [&](std::size_t word, const std::array<float, 3>& v) {
            for (std::size_t i = 0; i < 3; ++i) image.set_f32(at + 4 * (word + i), v[i]);
        };
        image.set_i32(at, r.kind);
        f(1, r.offset);
        f(4, r.anchor);
        f(7, r.turns);
        f(10, r.ease);
        // Word 13, between the ease factors and this one, isn't written here and keeps what the
        // image held. Word 14 is the same in all the records.
        image.set_i32(at + 4 * 14, 384);
        image.set_i32(at + 4 * 15, r.period);
        f(16, r.animation);
        image.set_i32(at + 4 * 19, r.ground);
        image.set_i32(at + 4 * 20, r.distance_zoom);
        image.set_i32(at + 4 * 21, r.height);
        image.set_i32(at + 4 * 22, r.ease_direction);
    }
}

// The car models' figures: what sets the models apart, the rest shared. Models 0, 2 and 23 are
// as the game has always had them; the others are picked within the table's ranges. Gear speeds
// are road speeds at the rated revs: first and top gear at the shortest, then the longest gearing.
struct CarFigures {
    std::array<std::int32_t, 4> gear_speeds;
    float brake;
    std::uint32_t drive_kind, gears;
    std::int32_t revs, output;
    // Indexes torque_curves without a check, so it must be 0 or 1. The table pairs curve 0 with
    // upshift 0.95 and curve 1 with 0.87.
    std::size_t curve;  // 0: the rising curve, 1: the early flat curve
    float upshift;
};

constexpr std::array<std::array<float, 9>, 2> torque_curves{{
    {0.4f, 0.44f, 0.52f, 0.64f, 0.8f, 0.92f, 0.98f, 1.0f, 0.98f},
    {0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 0.9f, 0.6f},
}};

// The position in this list is the model number, two models to a line. The same number picks the
// name in car_names, so both lists must keep the same order.
constexpr std::array<CarFigures, car_list_count> car_figures{{
    {{39, 109, 54, 146}, 2.0f, 0, 7, 8500, 206, 0, 0.95f},  {{42, 112, 56, 150}, 2.1f, 0, 6, 8000, 190, 0, 0.95f},
    {{44, 118, 58, 156}, 2.3f, 1, 6, 6100, 244, 1, 0.87f},  {{40, 110, 55, 148}, 2.2f, 1, 6, 6500, 230, 1, 0.87f},
    {{45, 120, 60, 160}, 2.4f, 1, 6, 6300, 290, 1, 0.87f},  {{36, 100, 50, 136}, 1.9f, 0, 6, 8800, 170, 0, 0.95f},
    {{38, 104, 52, 140}, 2.0f, 0, 6, 8600, 180, 0, 0.95f},  {{46, 122, 61, 162}, 2.4f, 1, 6, 6400, 280, 1, 0.87f},
    {{37, 102, 51, 138}, 1.9f, 0, 6, 8200, 175, 0, 0.95f},  {{38, 106, 53, 142}, 2.0f, 0, 6, 8400, 185, 0, 0.95f},
    {{45, 121, 60, 161}, 2.4f, 1, 6, 6200, 285, 1, 0.87f},  {{35, 98, 48, 132}, 1.9f, 0, 6, 8700, 165, 0, 0.95f},
    {{37, 103, 51, 139}, 2.0f, 0, 6, 8500, 178, 0, 0.95f},  {{34, 92, 46, 124}, 1.85f, 0, 5, 9000, 140, 0, 0.95f},
    {{46, 124, 62, 164}, 2.4f, 1, 6, 6500, 300, 1, 0.87f},  {{40, 108, 54, 145}, 2.0f, 0, 5, 7500, 160, 0, 0.95f},
    {{39, 107, 53, 144}, 2.1f, 0, 6, 8000, 195, 0, 0.95f},  {{38, 105, 52, 141}, 2.0f, 0, 6, 8300, 182, 0, 0.95f},
    {{36, 99, 49, 134}, 1.9f, 0, 6, 8600, 168, 0, 0.95f},   {{37, 101, 50, 136}, 1.95f, 0, 5, 8000, 150, 0, 0.95f},
    {{41, 111, 55, 149}, 2.1f, 0, 6, 8200, 200, 0, 0.95f},  {{33, 90, 45, 120}, 1.85f, 0, 5, 7000, 100, 0, 0.95f},
    {{45, 119, 60, 158}, 2.4f, 1, 6, 6600, 275, 1, 0.87f},  {{48, 126, 63, 166}, 2.4f, 1, 7, 7000, 320, 1, 0.87f},
    {{47, 125, 62, 165}, 2.4f, 1, 7, 7200, 310, 1, 0.87f},  {{46, 123, 61, 163}, 2.3f, 0, 7, 7500, 290, 0, 0.95f},
    {{40, 108, 54, 146}, 2.1f, 0, 6, 8000, 220, 0, 0.95f},  {{30, 70, 40, 90}, 1.85f, 0, 5, 5500, 80, 1, 0.87f},
    {{55, 130, 65, 170}, 2.4f, 1, 7, 9500, 320, 1, 0.87f},  {{32, 75, 42, 95}, 1.85f, 1, 5, 5500, 90, 1, 0.87f},
    {{31, 72, 41, 92}, 1.85f, 1, 5, 5600, 85, 1, 0.87f},    {{44, 117, 58, 155}, 2.2f, 0, 6, 7800, 240, 0, 0.95f},
    {{34, 80, 44, 100}, 1.9f, 0, 5, 6000, 110, 1, 0.87f},   {{41, 112, 56, 150}, 2.1f, 0, 6, 8200, 210, 0, 0.95f},
}};

// The figures by the car records' byte places (the values before byte 40, the numbers after).
void fill_car_figures(GameDataTables& tables) {
    for (std::size_t model = 0; model < car_list_count; ++model) {
        const CarFigures& f = car_figures[model];
        const std::size_t v = model * car_list_values_size;
        for (std::size_t k = 0; k < 4; ++k) tables.car_list_values.set_i32(v + 4 * k, f.gear_speeds[k]);
        auto& n = tables.car_list_numbers;
        const std::size_t at = model * car_list_numbers_size;
        // The argument's type picks the encoding: a float is stored as a float, anything else is
        // converted to a 32-bit integer. The f on a literal therefore matters, as 0.95 without it
        // would be a double and end up as 0. Byte places count from the start of the car record,
        // hence the 40 taken off: put(44, f.brake) lands 4 bytes into the model's numbers.
        auto put = [&](std::size_t byte, auto value) {
            if constexpr (std::is_same_v<decltype(value), float>) n.set_f32(at + byte - 40, value);
            else n.set_u32(at + byte - 40, static_cast<std::uint32_t>(value));
        };
        put(40, 1.0f);  // handbrake
        put(44, f.brake);
        put(48, f.drive_kind);
        put(52, f.gears);
        // The word at byte 56 is passed over and keeps its starting content.
        put(60, 0.95f);  // grip limit, slide gain
        put(64, 1.1f);
        put(68, 1.0f);  // the three tyre factors
        put(72, 0.9f);
        put(76, 1.0f);
        put(80, 1940);  // rev marks
        put(84, 2010);
        put(88, 852);
        put(92, 1000);
        put(96, 2.5f);
        put(100, 0.4f);
        put(104, 6.0f);
        put(108, 0.5f);
        put(112, 0.1f);  // downforce
        put(116, f.revs);
        put(120, f.output);
        // Nine floats at bytes 124 to 156, the last ending just before byte 160.
        for (std::size_t k = 0; k < 9; ++k) put(124 + 4 * k, torque_curves[f.curve][k]);
        put(160, 0.5f);
        put(164, f.upshift);
        put(168, 0.6f);  // the two downshift fractions
        put(172, 0.7f);
    }
}

GameDataTables built_tables() {
    GameDataTables tables;
    fill_camera_records(tables.view_records);
    fill_car_figures(tables);
    return tables;
}

}  // namespace

GameDataTables& game_data_tables() {
    // Built on the first call; the language makes concurrent first callers wait until it is
    // finished, and later calls only return the reference.
    static GameDataTables tables = built_tables();
    return tables;
}

}  // namespace zelk::initial_data
