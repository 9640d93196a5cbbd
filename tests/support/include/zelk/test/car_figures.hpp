// Builders of the synthetic car data the physics tests run on: a car model's figures row
// written into the Session's car figures table, and a current car set up to be stepped.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/session.hpp"

namespace zelk::test {

// One figures row, by default a seven-gear front-wheel-drive car.
struct SpecRow {
    std::array<std::int32_t, 4> gear_speeds = {39, 109, 54, 146};  // first, top: short; first, top: long
    float handbrake_factor = 1.0f;
    float brake_factor = 2.0f;
    std::uint32_t drive_kind = 0;
    std::uint32_t gear_count = 7;
    std::array<float, 2> grip = {0.95f, 1.1f};
    std::array<float, 2> tyres = {1.0f, 0.9f};
    float third_tyre = 1.0f;
    std::array<std::int32_t, 3> rev_marks = {1940, 2010, 852};
    float downforce = 0.1f;
    std::int32_t rated_revs = 8500;
    std::int32_t rated_output = 206;
    std::array<float, 9> curve = {0.4f, 0.44f, 0.52f, 0.64f, 0.8f, 0.92f, 0.98f, 1.0f, 0.98f};
    float byte_160 = 0.5f;
    float upshift = 0.95f;
    float first_downshift = 0.6f;
    float second_downshift = 0.7f;
};

// Writes the row as model `model` (0..33) of the Session's car figures table.
void write_spec(Session& session, std::uint32_t model, const SpecRow& row);

// Sets up car block 0 as the current car: model, gearing set-up, four probe points, the
// driver racing, a start clock past the start hold and the first surface condition. The rest of
// the record stays zero. A Session without course faces gets one face, which every probe word
// names, so that the wheel surfaces find their ground.
struct CarSetup {
    std::uint32_t model = 0;
    std::int32_t gearing = 2;
    std::uint32_t probe_count = 4;
    std::int32_t start_clock = 1000;
    std::uint8_t gearbox_kind = 0;
    float engine_power = 1.0f;
    std::uint32_t no_selection_keys = 14u << 8;  // no gear chosen by number
};
void set_up_current_car(Session& session, const CarSetup& setup = {});

}  // namespace zelk::test
