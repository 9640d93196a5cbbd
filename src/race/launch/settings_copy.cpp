/*
 * Moves a race's settings from the state record into the race settings, the view cell and the car
 * blocks before the race, and brings the results back afterwards. Both directions use the same
 * offset helpers and damage table, so a value returns to the place it came from. Each copy also
 * traces the values to the game log. Borrows of the shared cells are kept in short scopes, since
 * the trace functions take their own.
 */
#include "race/launch/settings_copy.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/race_tables.hpp"
#include "zelk/core/saves/typed_table.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::race::settings_copy {

// Each row ties a logged name to one word of the player's car record and one word of the car
// block. The copy in, the copy out and the trace all walk this table, so changing a row changes
// all three, and the row order is the order of the log lines.
const std::array<DamageField, 43> damage_fields{{
    {"dam_engine", 42, 138},  {"dam_exhaust", 44, 139}, {"dam_elect", 45, 160},   {"dam_turbo", 46, 140},
    {"dam_cooling", 48, 141}, {"dam_steer", 49, 168},   {"dam_clutch", 50, 142},  {"dam_diff", 52, 143},
    {"dam_susp", 27, 173},    {"dam_tyres", 35, 181},   {"dam_brakes", 30, 176},  {"dam_lights", 22, 167},
    {"dam_gearbox", 9, 153},  {"dam_body", 43, 159},    {"dam_gearrvs", 0, 144},  {"dam_gear1", 2, 146},
    {"dam_gear2", 3, 147},    {"dam_gear3", 4, 148},    {"dam_gear4", 5, 149},    {"dam_gear5", 6, 150},
    {"dam_gear6", 7, 151},    {"dam_gear7", 8, 152},    {"dam_whl1", 10, 154},    {"dam_whl2", 11, 155},
    {"dam_whl3", 12, 156},    {"dam_whl4", 13, 157},    {"dam_bdywrk", 14, 158},  {"dam_lights1", 16, 161},
    {"dam_lights2", 17, 162}, {"dam_lights3", 18, 163}, {"dam_lights4", 19, 164}, {"dam_lightsf", 20, 165},
    {"dam_lightsb", 21, 166}, {"dam_susp1", 23, 169},   {"dam_susp2", 24, 170},   {"dam_susp3", 25, 171},
    {"dam_susp4", 26, 172},   {"dam_brakef", 28, 174},  {"dam_brakeb", 29, 175},  {"dam_tyre1", 31, 177},
    {"dam_tyre2", 32, 178},   {"dam_tyre3", 33, 179},   {"dam_tyre4", 34, 180},
}};

namespace {

namespace fe = state_cell;
namespace rs = settings_cell;

constexpr std::string_view frame_line = "-------------------------------------";
static_assert(frame_line.size() == 37);

void line(std::string_view text) {
    logfile::write_line(text, true, 1);
}

// These three helpers give byte offsets for a zero-based car. A car offset used without car_at
// therefore means the first car.
std::size_t car_at(std::size_t n) {
    return n * blocks::car_size;
}
std::size_t car_record(std::size_t n) {
    return fe::car_records + n * fe::car_record_size;
}
std::size_t race_record(std::size_t n) {
    return fe::race_records + n * fe::race_record_size;
}

// The nine flag words' bits, in the order of words 55..63.
constexpr std::array<std::uint32_t, 9> flag_bits{16, 8, 1, 256, 4, 32, 64, 2, 128};

}  // namespace

// Maps a percentage to a 0 to 256 range. Both ends are fixed whatever the scale is: below 0 gives
// 0, and 100 or more gives exactly 256. Between them the scale decides, so a scale of 2.5 turns 50
// into 125.
std::int32_t percent_value(std::int32_t percent, float scale) {
    if (percent < 0) return 0;
    if (percent > 99) return 256;
    return x87::f64_to_i32((x87::Value(scale) * x87::Value(static_cast<double>(percent))).f64());
}

// A word of all ones means that no bits have been settled yet, and only then are they built from
// the nine flags. With just flags 0 and 3 set the result is 16 | 256 = 272. Any other word, 0
// included, is passed through and the flags are ignored.
std::uint32_t option_bits(std::uint32_t word, const std::array<std::uint32_t, 9>& flags) {
    if (word != 0xFFFFFFFFu) return word;
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (flags[k] != 0) bits |= flag_bits[k];
    return bits;
}

// The copy in made these floats from integers, so a whole value that a float holds exactly comes
// back unchanged.
std::int32_t damage_back(float value) {
    return x87::f64_to_i32(static_cast<double>(value));
}

// At least two cars are set up even for a single player, and never more than four: 1 gives 2, 3
// gives 3, 6 gives 4.
std::size_t set_up_players(std::uint32_t player_count) {
    return player_count >= 4 ? 4 : player_count == 3 ? 3 : 2;
}

void trace_value(std::string_view key, std::int32_t value) {
    // Cuts the key at its first zero byte; with none, find gives npos and the whole key is kept.
    logfile::write_line(key.substr(0, key.find('\0')), false, 1);
    logfile::write_line(strings::format::signed_number_text(value, 0, 0), true, 1);
}

void trace_car_settings(Session& session) {
    const std::uint32_t players = session.race.view.read()->u32(view_cell::players);
    // The log numbers cars from 1 while the blocks count from 0, hence n - 1 below. The second car
    // is traced only in a race of exactly two players.
    for (std::size_t n = 1; n <= (players == 2 ? 2u : 1u); ++n) {
        Image<blocks::car_size> copy;
        {
            // The car is cloned inside this scope so that the borrow of the car blocks ends before
            // any logging starts.
            auto cars = session::car_blocks_mut(session);
            physics::Car::clone(physics::CarRef(copy), physics::CarCRef(cars->data() + car_at(n - 1)));
        }
        auto key = [&](std::string_view name) { return fmt::format("[car{}.{}]", n, name); };
        trace_value(key("morvacarnum1"), copy.i32(car::kind));
        logfile::write_line(key("carpartsleft"), false, 1);
        line(fmt::format("{:08X}", copy.u32(car::parts_left)));
        // Word 1 counts as the tyre type only while word 0 is 1; otherwise -1 is logged.
        trace_value(key("morvatyretype1"), copy.u32(0) == 1 ? copy.i32(4) : -1);
        auto float_line = [&](const std::string& name, std::uint32_t bits) {
            logfile::write_line(name, false, 1);
            auto text = strings::format::float_text(bits, 2);
            line(std::string_view(text.text).substr(0, text.length));
        };
        for (const DamageField& field : damage_fields) float_line(key(field.name), copy.u32(field.car_word * 4));
        for (std::size_t k = 0; k < 8; ++k)
            float_line(key(fmt::format("caroctdamage{}", k)), copy.u32(car::octant_marks + k * 4));
    }
}

// Logs the three places that hold the arcade position: the session, the first car's block and the
// state record. After a copy in they agree, because all three then hold the state record's value.
void trace_arcade_positions(Session& session) {
    trace_value("[arcadestartposition]", static_cast<std::int32_t>(session.race.arcade_start));
    trace_value("[car1.arcadeposition]", session::car_blocks_mut(session)->i32(car::arcade_position));
    trace_value("[onerace.car1arcadeposition]", session.race.state.read()->i32(fe::arcade_start));
}

Status copy_settings_in(Session& session, std::uint32_t mipmapping, saves::TypedTable& start_entries) {
    line(frame_line);
    line("COPY TESSIK TO MORVA");
    // A copy by value, so every later read sees the same moment of the state record and no borrow
    // of it is held while the other cells are written.
    const StateRecord front = *session.race.state.read();
    const std::uint32_t players = front.u32(fe::players_wanted);
    const std::size_t set_up = set_up_players(players);

    // Each value's home: a word of the race settings, or of the race view cell (the counts).
    constexpr std::size_t in_view = SIZE_MAX;
    // A row has one home, either race_at or view_at, and the unused one stays at in_view. The same
    // rows drive both writes and the trace, so a new setting needs only a new row.
    struct Scalar {
        std::string_view key;
        std::size_t race_at;
        std::uint32_t value;
        std::size_t view_at = in_view;
    };
    // The player count fills both the player and the car count of the view. The stage number is
    // stored one lower than in the state record, so stage 3 is written and logged as 2.
    const Scalar scalars[] = {
        {"[morvanumplayers]", in_view, players, view_cell::players},
        {"[morvasplitmode]", rs::split_mode, front.u32(fe::split_mode_wanted)},
        {"[morvatracknum]", rs::track, front.u32(fe::track)},
        {"[morvacrsdirec]", rs::direction, front.u32(fe::direction)},
        {"[morvarallynumber]", rs::rally, front.u32(fe::rally_number)},
        {"[morvastagenumber]", rs::stage, front.u32(fe::stage_number) - 1},
        {"[morvagmode]", rs::game_mode, front.u32(fe::game_mode)},
        {"[morvanumcars]", in_view, players, view_cell::car_count},
        {"[morvamipmapping]", rs::mipmapping, mipmapping},
        {"[morvalensflare]", rs::lens_flare, front.u32(fe::lens_flare)},
        {"[morvareflections]", rs::reflections, front.u32(fe::reflections)},
        {"[morvacarshadow]", rs::car_shadow, front.u32(fe::car_shadow)},
        {"[morvacardetail]", rs::car_detail, front.u32(fe::car_detail)},
        {"[morvaheadlights]", rs::headlights, front.u32(fe::headlights)},
    };
    {
        auto race = owner_shared::settings::write(session);
        for (const Scalar& s : scalars)
            if (s.race_at != in_view) race->set_u32(s.race_at, s.value);
        race->set_u32(rs::league, front.u32(fe::league));
        // Stored as 0 or 1, whatever non-zero value the switch holds.
        race->set_u32(rs::further, front.u32(fe::further_switch) != 0);
        const std::size_t kinds[] = {fe::car_kind_1, fe::car_kind_2, fe::car_kind_3, fe::car_kind_4};
        for (std::size_t n = 0; n < set_up; ++n) {
            race->set_u32(rs::player_slot(n), front.u32(car_record(n) + 36 * 4));
            if (n < 2 || n < players) race->set_u32(rs::car_kinds + n * 4, front.u32(kinds[n]));
            race->set_u32(rs::player_words + n * 4, front.u32(fe::player_words + n * 4));
        }
    }
    {
        auto view = owner_shared::race_view::write(session);
        for (const Scalar& s : scalars)
            if (s.view_at != in_view) view->set_u32(s.view_at, s.value);
    }
    for (const Scalar& s : scalars) trace_value(s.key, static_cast<std::int32_t>(s.value));

    trace_value("[onerace.car1overbits]", front.i32(fe::option_bits));
    trace_value("[onerace.car2overbits]", front.i32(fe::option_bits + 4));
    {
        // The car blocks and the view are held together here because the option bits go into both.
        auto cars = session::car_blocks_mut(session);
        auto view = session.race.view.write();
        const float scale = session.race.percent_scale;
        for (std::size_t n = 0; n < set_up; ++n) {
            const std::size_t c = car_at(n), r = car_record(n);
            const std::pair<std::size_t, std::size_t> percents[] = {
                {37, car::brake_balance}, {38, car::ride_height}, {39, car::suspension_stiffness},
                {40, car::steering_sensitivity}};
            for (auto [word, at] : percents) cars->set_i32(c + at, percent_value(front.i32(r + word * 4), scale));
            // The gear ratio is copied as it stands, without the percentage scaling of the four
            // words above.
            cars->set_u32(c + car::gear_ratio, front.u32(r + 41 * 4));
            // The first car's brake balance is mirrored within 0 to 256, so 100 percent ends as 0
            // and 0 percent as 256. It works on the value just stored, so it must follow the
            // percentage loop.
            if (n == 0) cars->set_i32(c + car::brake_balance, 256 - cars->i32(c + car::brake_balance));
            cars->set_u32(c + car::word_515, front.u32(r + 64 * 4));
            // One camera view word of the record fills both car words.
            cars->set_u32(c + car::word_370, front.u32(r + camera_view_record_word * 4));
            cars->set_u32(c + car::word_371, front.u32(r + camera_view_record_word * 4));
            std::array<std::uint32_t, 9> flags{};
            for (std::size_t k = 0; k < 9; ++k) flags[k] = front.u32(r + (55 + k) * 4);
            // The copy out writes the car's bits back to this same word, so a later copy in reuses
            // them instead of the flags unless the word has been set to all ones again.
            const std::uint32_t bits = option_bits(front.u32(fe::option_bits + n * 4), flags);
            cars->set_u32(c + car::option_bits, bits);
            // The view has option words for the first two cars only.
            if (n < 2) view->set_u32(n == 0 ? view_cell::option_bits_1 : view_cell::option_bits_2, bits);
            for (const DamageField& field : damage_fields)
                cars->set_f32(c + field.car_word * 4, x87::int_to_f32(front.i32(r + field.record_word * 4)));
            cars->put_bytes(c + car::floats, front.bytes(race_record(n) + 84, 32));
            cars->set_u32(c + car::parts_left, front.u32(fe::parts_left + n * 4));
        }
        // The starting position goes to the session and to the first car alone.
        session.race.arcade_start = front.u32(fe::arcade_start);
        cars->set_u32(car::arcade_position, front.u32(fe::arcade_start));
    }
    // Runs after the scope above has closed, because the trace borrows the view and the car blocks
    // itself.
    trace_car_settings(session);
    {
        auto cars = session::car_blocks_mut(session);
        // Every car gets the value 2 first, then the cars set up are overwritten with the first
        // eight bytes of their race record. The order matters: swapped, the 2 would wipe out what
        // the record carried in.
        for (std::size_t n = 0; n < blocks::car_count; ++n) cars->set_u64(car_at(n) + car::carried, 2);
        for (std::size_t n = 0; n < set_up; ++n) cars->put_bytes(car_at(n) + car::carried, front.bytes(race_record(n), 8));
    }
    trace_arcade_positions(session);

    if (front.u32(fe::league) != 0) {
        saves::Bytes packed;
        // A failure here returns with the settings, the view and the cars already written, and
        // without the closing log lines.
        ZELK_TRY(start_entries.with_records([&](const saves::TableRecords& records) { packed = pack_start_entries(records); }));
        auto league = session.race.league.write();
        for (std::size_t n = 0; n < 10; ++n) {
            const std::uint8_t* entry = packed.data() + n * start_entry_size;
            auto word = [&](std::size_t at) {
                // Builds the word from its lowest byte up. The top byte is widened to unsigned
                // first, so that shifting it by 24 cannot run into an int's sign bit.
                return entry[at] | entry[at + 1] << 8 | entry[at + 2] << 16 | std::uint32_t{entry[at + 3]} << 24;
            };
            league->set_u32(league_cell::names + n * 4, word(8));
            // The table is laid out by row, ten entries wide, so entry n fills column n. For entry
            // 3 and k = 2, the word at byte 24 of the entry goes to index 2 * 10 + 3 = 23.
            for (std::size_t k = 0; k < 16; ++k) league->set_u32(league_cell::rows + (k * 10 + n) * 4, word(16 + 4 * k));
        }
    }
    line("COPY TESSIK TO MORVA");
    line(frame_line);
    return ok();
}

// While a replay plays nothing is copied, so the state record keeps the results it already had.
void copy_settings_out(Session& session, bool replay_playing) {
    line(frame_line);
    line("COPY MORVA TO TESSIK");
    if (replay_playing) {
        line("SKIPPING - REPLAY!");
    } else {
        const std::uint32_t players = session.race.view.read()->u32(view_cell::players);
        const std::uint32_t mode = session.race.settings.read()->u32(rs::game_mode);
        const std::size_t set_up = set_up_players(players);
        // All the cars are cloned first, so the state record is written from one snapshot after
        // the borrow of the live blocks has ended.
        Image<blocks::CarBlocks::size> cars;
        {
            auto live = session::car_blocks_mut(session);
            for (std::size_t n = 0; n < blocks::car_count; ++n)
                physics::Car::clone(physics::CarRef(cars.data() + car_at(n)), physics::CarCRef(live->data() + car_at(n)));
        }
        auto front = session.race.state.write();
        for (std::size_t n = 0; n < set_up; ++n) front->set_u32(fe::option_bits + n * 4, cars.u32(car_at(n) + car::option_bits));
        for (std::size_t n = 0; n < set_up; ++n) {
            for (const DamageField& field : damage_fields)
                front->set_i32(car_record(n) + field.record_word * 4, damage_back(cars.f32(car_at(n) + field.car_word * 4)));
            front->put_bytes(race_record(n) + 84, cars.bytes(car_at(n) + car::floats, 32));
        }
        if (mode == 0) {
            // Worked in 64 bits so that the product and the difference cannot overflow. A stage
            // time of 4000 gives 400000, and a car time of 150000 then leaves 250000. The
            // remainder is held within 0 to 300000, so a car over the total has 0 left.
            const std::int64_t total = 100 * std::int64_t{session.race.stage_time};
            for (std::size_t n = 0; n < set_up; ++n) {
                const std::int32_t time = cars.i32(car_at(n) + car::time);
                front->set_i32(race_record(n) + 8, time);
                std::int64_t left = std::clamp<std::int64_t>(total - time, 0, 300000);
                front->set_i32(race_record(n) + 12, static_cast<std::int32_t>(left));
            }
        } else if (mode == 1 || mode == 3) {
            // These modes write only the time; the time-left word beside it keeps its old value.
            for (std::size_t n = 0; n < set_up; ++n) front->set_i32(race_record(n) + 8, cars.i32(car_at(n) + car::time));
        } else if (mode == 2) {
            // Only the first car reports in this mode. Its position replaces the starting position
            // in both the state record and the session, so the next copy in starts from it.
            front->set_u32(fe::car1_word_mode2, cars.u32(car::word_29));
            front->set_u32(fe::arcade_start, cars.u32(car::arcade_position));
            front->set_i32(race_record(0) + 8, cars.i32(car::time));
            session.race.arcade_start = cars.u32(car::arcade_position);
        }
        // Done in every mode, even one that wrote no time above. The eight carried bytes return to
        // the place the copy in reads them from, which takes them on to the next race.
        for (std::size_t n = 0; n < set_up; ++n) {
            front->put_bytes(race_record(n), cars.bytes(car_at(n) + car::carried, 8));
            front->set_f32(race_record(n) + 16, x87::store_f32(cars.f32(car_at(n) + car::race_float)));
            front->set_u32(fe::parts_left + n * 4, cars.u32(car_at(n) + car::parts_left));
        }
    }
    // Kept apart from the copy so that the write borrow of the state record is over before the
    // arcade trace reads it.
    if (!replay_playing) {
        trace_car_settings(session);
        trace_arcade_positions(session);
    }
    line("COPY MORVA TO TESSIK");
    line(frame_line);
}

}  // namespace zelk::race::settings_copy
