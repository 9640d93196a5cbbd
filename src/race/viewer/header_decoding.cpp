/*
 * Copies a replay's header words into the session's race state and then logs them. One table
 * drives both passes: each row gives a log key, the word's place in the header and its home, and
 * decode_field sends the word there. The cars list is applied after the header, so its models win
 * over the header's. The log reads the header again, so it shows the header's own models even
 * where the list replaced them.
 */
#include "race/viewer/header_decoding.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "logfile/game_log.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::viewer {
namespace {

namespace hd = replay_v2::header;

// The car block's words the header fills: the model, and the game-over state and value.
constexpr std::size_t header_car_model = 48, header_over_state = 8, header_over_value = 12;

enum class HeaderHome : std::uint8_t { ArcadeRandom, ArcadeStart, ArcadeCars, Track, GameMode, Players, Cars, Car, GameOver };

// `car` counts from 0 and is used only by the Car and GameOver homes.
struct HeaderField {
    std::string_view key;
    std::size_t at;
    HeaderHome home;
    std::uint32_t car = 0;
};

// In the order they are decoded and logged.
constexpr std::array<HeaderField, 13> header_fields = {{
    {"[replayheader.arcrandom]", hd::arcade_random, HeaderHome::ArcadeRandom},
    {"[replayheader.arcstartpos]", hd::arcade_start, HeaderHome::ArcadeStart},
    {"[replayheader.numarccars]", hd::arcade_cars, HeaderHome::ArcadeCars},
    {"[replayheader.track]", hd::track, HeaderHome::Track},
    {"[replayheader.gmode]", hd::game_mode, HeaderHome::GameMode},
    {"[replayheader.numpl]", hd::players, HeaderHome::Players},
    {"[replayheader.numcars]", hd::cars, HeaderHome::Cars},
    {"[replayheader.car1]", hd::car_models, HeaderHome::Car, 0},
    {"[replayheader.car2]", hd::car_models + 4, HeaderHome::Car, 1},
    {"[replayheader.car3]", hd::car_models + 8, HeaderHome::Car, 2},
    {"[replayheader.car4]", hd::car_models + 12, HeaderHome::Car, 3},
    {"[replayheader.gameoverflag1]", hd::game_over, HeaderHome::GameOver, 0},
    {"[replayheader.gameoverflag2]", hd::game_over + 4, HeaderHome::GameOver, 1},
}};

// The model lives in two places, the car's block and the race settings, and both are written here
// so that they agree. The car number is not checked; callers keep it in range.
void set_car_model(Session& session, std::uint32_t car, std::uint32_t model) {
    session::car_blocks_mut(session)->set_u32(car * blocks::car_size + header_car_model, model);
    owner_shared::settings::write(session)->set_u32(settings_cell::car_kind(car), model);
}

// -1 no result (state 0), -2 retired (state 1), anything else a result (state 2); the value is
// the word itself.
void set_game_over(Session& session, std::uint32_t car, std::int32_t value) {
    // Example: -1 gives state 0, -2 gives state 1, and 0 or 5432 gives state 2. The value word is
    // stored in all three cases, so it still holds -1 or -2 for a car without a result.
    const std::uint32_t state = value == -1 ? 0 : value == -2 ? 1 : 2;
    auto cars = session::car_blocks_mut(session);
    cars->set_u32(car * blocks::car_size + header_over_state, state);
    cars->set_i32(car * blocks::car_size + header_over_value, value);
}

// Words go in as they stand, with no range check; only the game-over word is read as signed. There
// is no default case, so a new home without its own case would have its word dropped.
void decode_field(Session& session, const HeaderField& field, std::uint32_t word) {
    switch (field.home) {
        case HeaderHome::ArcadeRandom: session.race.arcade_seed = word; break;
        case HeaderHome::ArcadeStart: session.race.arcade_start = word; break;
        case HeaderHome::ArcadeCars: session.race.arcade_cars = word; break;
        case HeaderHome::Track: owner_shared::settings::write(session)->set_u32(settings_cell::track, word); break;
        case HeaderHome::GameMode: owner_shared::settings::write(session)->set_u32(settings_cell::game_mode, word); break;
        case HeaderHome::Players: owner_shared::race_view::write(session)->set_u32(view_cell::players, word); break;
        case HeaderHome::Cars: owner_shared::race_view::write(session)->set_u32(view_cell::car_count, word); break;
        case HeaderHome::Car: set_car_model(session, field.car, word); break;
        case HeaderHome::GameOver: set_game_over(session, field.car, static_cast<std::int32_t>(word)); break;
    }
}

}  // namespace

// The xor gives 0 only when the header's word equals the mark, and the mark itself is then used in
// place of a zero seed.
std::uint32_t viewer_race_seed(std::uint32_t arcade_random) {
    const std::uint32_t seed = arcade_random ^ viewer_seed_mark;
    return seed == 0 ? viewer_seed_mark : seed;
}

void read_replay_header(Session& session, const replay_v2::ReplayCell& cell) {
    logfile::write_line("READREPLAYHEADER", true, 0);
    for (const HeaderField& field : header_fields) decode_field(session, field, cell.header.u32(field.at));
    // Caps the list at most_cars, so a longer one cannot write past the cars the race has room
    // for.
    const std::size_t listed = std::min<std::size_t>(cell.notes.cars.size(), replay_v2::most_cars);
    // Must follow the header pass. A list of two replaces the models of cars 0 and 1 and leaves
    // the header's for cars 2 and 3; an empty list leaves all four.
    for (std::size_t n = 0; n < listed; ++n)
        set_car_model(session, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(cell.notes.cars[n].model));
    for (const HeaderField& field : header_fields) {
        // The arcade random word is decoded but kept out of the log, so 12 of the 13 fields are
        // written.
        if (field.home == HeaderHome::ArcadeRandom) continue;
        logfile::write_line(field.key, false, 0);
        // Read as signed, so a game-over word of -1 is logged as -1 and not as 4294967295.
        logfile::write_line(strings::format::signed_number_text(cell.header.i32(field.at), 0, 0), true, 1);
    }
}

}  // namespace zelk::race::viewer
