/*
 * Runs the finish scene as a blocking loop around callbacks supplied in the context. finish_run
 * first writes the course, the car and the script's values, then calls the race set-up and shifts
 * car 0. Each turn of the loop derives the finish time from the clock, eases it, works out the
 * fade and camera values, and runs the camera and frame steps. The end time, a leave key or a new
 * press leads to the tidy step and the reset of the scene's variables. Race variables are reached
 * by number through one table of homes, which both the script and the loop use.
 */
#include "drive/finish_routine.hpp"

#include <bit>
#include <cstdint>
#include <utility>
#include <string>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/set_up/current_car.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace {

using x87::Value;
namespace fw = finish_word;

constexpr std::size_t carnum1 = 48;
constexpr std::size_t shifted_word = 220;  // the position's y
// Car 0's fields of the script's kinds 0 to 7 (7: the impact octants from here).
constexpr std::array<std::size_t, 8> script_fields{1480, 52, 60, 56, 44, 64, 524, 80};
constexpr std::int32_t pending_view = 6;
constexpr std::uint32_t switch_codes = (1u << 1) | (1u << 13) | (1u << 16);

// Entries are applied from top to bottom, so a later entry for the same target wins. For kinds 0
// to 6 the index is not used; for kind 7 it picks the octant.
constexpr std::array<FinishScriptEntry, 34> script{{
    {-1, 0, 2}, {-1, 1, 0}, {-1, 2, 0}, {0, 0, 6},   {1, 0, 2},   {2, 0, 128}, {3, 0, 128},
    {4, 0, 128}, {5, 0, 128}, {-1, 3, 0}, {6, 0, -1}, {7, 0, 0},  {7, 1, 0},   {7, 2, 0},
    {7, 3, 0},  {7, 4, 0},  {7, 5, 0},  {7, 6, 0},   {7, 7, 0},   {-1, 2, 0},  {-1, 4, 3},
    {-1, 5, 0}, {-1, 6, 1}, {-1, 7, 1}, {-1, 8, 1},  {-1, 9, 1},  {-1, 10, 1}, {-1, 11, 0},
    {-1, 12, 1}, {-1, 13, 1}, {-1, 14, 0}, {-1, 15, 0}, {-1, 16, 1}, {-1, 17, 0},
}};

void game_log(std::string_view line) {
    logfile::write_line(line, true, 1);
}
void game_log_pair(std::string_view label, std::int32_t value) {
    logfile::write_line(label, false, 1);
    logfile::write_line(fmt::format("{}", value), true, 1);
}

// Offsets given to the image count from its start, which is car 0's block. The writable access
// ends when the call returns, so it is not held across the callbacks.
template <typename F>
void with_car0(Session& session, F&& fn) {
    auto cars = session::car_blocks_mut(session);
    fn(cars.image());
}

void apply_script(FinishContext& c) {
    for (const FinishScriptEntry& e : finish_script()) {
        // Kind -2 would end the script early; the present table has no such entry and runs to its
        // last one.
        if (e.kind == -2) return;
        if (e.kind == -1) {
            set_race_variable(c.session, static_cast<std::uint32_t>(e.index), e.value);
            continue;
        }
        std::size_t at = script_fields.at(static_cast<std::size_t>(e.kind));
        if (e.kind == 7) {
            if (e.index >= 8) panic("an impact octant past the eight");
            // The octants are consecutive 4-byte words: index 3 lands at 80 + 12 = 92.
            at += 4 * static_cast<std::size_t>(e.index);
        }
        with_car0(c.session, [&](auto car) { car.set_i32(at, e.value); });
    }
}

std::int32_t to_int_or_min(Value v) {
    const double d = v.f64();
    // The negated test also catches NaN, which fails both comparisons. Values outside the 32-bit
    // range give INT32_MIN as well, so the conversion below sees only numbers that fit.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
    return v.i32();
}

// Lets the loop call optional steps without testing each one: an empty function counts as success.
Status ok_or(const std::function<Status()>& step) {
    return step ? step() : ok();
}

}  // namespace

namespace {

// Where a race variable lives: a word of the race settings, of the race view cell or of the frame
// owner's cell, or the Session's finish_running byte.
enum class Home : std::uint8_t { Settings, View, Frame, FinishRunning };
struct VariableHome {
    Home home;
    std::size_t at = 0;
};

// The position in the list is the code. Inserting or moving an entry would redirect the codes
// written in the script and the literal codes 16 to 20 in finish_run.
constexpr std::array<VariableHome, 21> variable_homes() {
    namespace rs = race::settings_cell;
    namespace vc = race::view_cell;
    namespace fc = race::frame_cell;
    using H = Home;
    return {{
        {H::Settings, rs::finish_word_0}, {H::Settings, rs::finish_flag_1}, {H::Settings, rs::direction},
        {H::Settings, rs::finish_word_3}, {H::Settings, rs::game_mode},    {H::Settings, rs::split_mode},
        {H::View, vc::players},           {H::View, vc::car_count},        {H::Settings, rs::lens_flare},
        {H::Settings, rs::reflections},   {H::Settings, rs::car_shadow},   {H::Settings, rs::car_detail},
        {H::Settings, rs::headlights},    {H::Settings, rs::finish_flag_13}, {H::Settings, rs::rally},
        {H::Settings, rs::stage},         {H::FinishRunning},              {H::Settings, rs::finish_fade_on},
        {H::Frame, fc::camera_e},         {H::Frame, fc::camera_a},        {H::View, vc::after_credits},
    }};
}

}  // namespace

void set_race_variable(Session& session, std::uint32_t code, std::int32_t value) {
    constexpr auto homes = variable_homes();
    if (code >= homes.size()) return;
    // The shift binds before the mask, so this tests the code's own bit. A value of 5 is stored as
    // 1 for code 13 but as 5 for code 12.
    const std::int32_t stored = (switch_codes >> code & 1) != 0 ? (value != 0 ? 1 : 0) : value;
    const VariableHome& home = homes[code];
    switch (home.home) {
        case Home::Settings: race::owner_shared::settings::write(session)->set_i32(home.at, stored); break;
        case Home::View: race::owner_shared::race_view::write(session)->set_i32(home.at, stored); break;
        case Home::Frame: race::owner_frame::frame::write(session)->set_i32(home.at, stored); break;
        case Home::FinishRunning: *session.finish_running.write() = static_cast<std::uint8_t>(stored); break;
    }
}

std::int32_t race_variable(Session& session, std::uint32_t code) {
    constexpr auto homes = variable_homes();
    if (code >= homes.size()) return 0;
    const VariableHome& home = homes[code];
    switch (home.home) {
        case Home::Settings: return race::owner_shared::settings::read(session)->i32(home.at);
        case Home::View: return race::owner_shared::race_view::read(session)->i32(home.at);
        case Home::Frame: return race::owner_frame::frame::read(session)->i32(home.at);
        case Home::FinishRunning: return *session.finish_running.read();
    }
    return 0;
}

std::span<const FinishScriptEntry> finish_script() {
    return script;
}

// With a = 2, b = 6 and s = 0.5, n = 4 gives q = 0.5 and 4 - 0.5 * 4 * 0.25 = 3.5; from n = 6 on
// the result stays at 4. The curve meets that final value without a jump only at s = 0.5. When b
// is not above a the middle branch cannot be reached, so there is no division by zero.
float eased_finish_time(float n, float a, float b, float s) {
    if (n < a) return n;
    if (n < b) {
        const Value q = (Value(n) - Value(a)) / (Value(b) - Value(a));
        return (Value(n) - Value(s) * (Value(b) - Value(a)) * (q * q)).f32();
    }
    return (Value(a) + Value(s) * (Value(b) - Value(a))).f32();
}

Status finish_run(FinishContext& c) {
    FinishTable& t = c.table;
    // Checked before anything is written, because the stage is used directly as an index into the
    // table's words.
    if (c.finish_stage >= fw::count) {
        program_log::write_line(
            fmt::format("pointers: the finish stages: dword {}, past the 27 dwords listed", c.finish_stage));
        return Error::bad_input(std::string(finish_dword_past));
    }
    const std::int32_t course = static_cast<std::int32_t>(t.words[c.finish_stage]);
    {
        // The inner scope closes this write access before apply_script opens the settings again.
        auto settings = c.session.race.settings.write();
        settings->set_i32(race::settings_cell::track, course);
        settings->set_i32(race::settings_cell::car_kinds, c.finish_car);
    }
    with_car0(c.session, [&](auto car) {
        car.set_i32(carnum1, c.finish_car);
        car.set_i32(ctd_carnum, c.finish_ctd_carnum);
    });
    game_log("----------------------");
    game_log("CALLING FINISH ROUTINE");
    game_log_pair("[morvatracknum]", course);
    game_log_pair("[morvacarnum1]", c.finish_car);
    game_log_pair("[car1.ctd_carnum]", c.finish_ctd_carnum);
    // Applied before init_everything, so the set-up runs with the script's values, including the
    // finish_running byte set through code 16.
    apply_script(c);
    ZELK_TRY(ok_or(c.init_everything));
    set_race_variable(c.session, 20, 0);
    with_car0(c.session, [&](auto car) {
        // Done after the set-up, so the shift adds to the height it leaves. At the default scale a
        // shift of 1.5 adds 98304 to the position word.
        const Value moved = Value(t.f32(fw::shift)) * Value(c.shift_scale) + Value(car.i32(shifted_word));
        car.set_i32(shifted_word, to_int_or_min(moved));
    });
    const std::uint32_t first = c.clock();
    if (c.start_clocks) c.start_clocks(first);
    t.words[fw::start_time] = c.clock();
    // The baseline for leaving: presses counted before this point do not end the scene, and any
    // later change of the count does.
    const std::uint32_t presses = c.press_count ? c.press_count() : 0;

    for (;;) {
        ZELK_TRY(ok_or(c.screenshot));
        const std::uint32_t now = c.clock();
        // Unsigned subtraction keeps the elapsed time right across a wrap of the clock. At the
        // default scale 2500 ms become a finish time of 2.5.
        const std::uint32_t elapsed = now - t.words[fw::start_time];
        if (c.turn_clocks) c.turn_clocks(now, elapsed);
        const float n = (Value(elapsed) / Value(c.time_scale)).f32();
        t.set_f32(fw::finish_time, n);
        const float p = eased_finish_time(n, t.f32(fw::ease_start), t.f32(fw::ease_end), c.ease_share);
        t.set_f32(fw::eased_time, p);
        float fade = 0.0f;
        const float fade_start = t.f32(fw::fade_start), fade_end = t.f32(fw::fade_end);
        // Only length 1 fades. With a fade from 10 to 12, n = 11 gives 0.5, and from 12 on it
        // stays at 1. Equal start and end go straight to 1 without dividing.
        if (c.finish_length == 1 && n >= fade_start) {
            fade = n < fade_end ? ((Value(n) - Value(fade_start)) / (Value(fade_end) - Value(fade_start))).f32() : 1.0f;
            set_race_variable(c.session, 17, 1);
        }
        t.set_f32(fw::fade_share, fade);
        if (c.finish_length > 1) return Error::bad_input(std::string(finish_length_past));

        const float end = t.f32(c.finish_length == 0 ? fw::end_short : fw::end_long);
        const bool pressed = (c.leave_keys && c.leave_keys()) || (c.press_count && c.press_count() != presses);
        if (n >= end || pressed) {
            ZELK_TRY(ok_or(c.tidy_everything));
            // Cleared after tidy_everything, which therefore still runs with finish_running set.
            for (std::uint32_t code : {17u, 16u, 18u, 19u}) set_race_variable(c.session, code, 0);
            game_log("EXITING FINISH ROUTINE");
            game_log("----------------------");
            return ok();
        }
        // Written again each turn, before the camera and frame steps, so car 0 enters both with
        // this value whatever the previous turn left there.
        with_car0(c.session, [&](auto car) { car.set_i32(script_fields[0], pending_view); });
        ZELK_TRY(race::blocks_store::car0_block(c.session));

        FinishCamera camera;
        // The eased time p drives a, b and c, so their motion settles as p does. The fade is
        // worked out from the uneased time and adds to b and sets e; d stays 0.
        camera.a = (Value(p) * Value(t.f32(fw::rate_a))).f32();
        camera.b = (Value(p) * Value(t.f32(fw::rate_b)) + Value(t.f32(fw::base_b)) + Value(fade) * Value(t.f32(fw::fade_b))).f32();
        camera.c = (Value(p) * Value(t.f32(fw::rate_c)) + Value(t.f32(fw::base_c))).f32();
        camera.e = (Value(fade) * Value(t.f32(fw::fade_e))).f32();
        if (c.camera_values) c.camera_values(camera);
        ZELK_TRY(ok_or(c.update_camera));
        // Car 0 current again, and the camera's work on the current-car record written back
        // into its block for the frame.
        race::set_current_car(c.session, 0);
        ZELK_TRY(race::current_car_block(c.session));
        ZELK_TRY(ok_or(c.frame_step));
    }
}

}  // namespace zelk::drive
