/*
 * Answers questions about the players' cars and changes their run and sound states, reading the
 * session's cells afresh at each call and keeping no state of its own. Players 0 and 1 are reached
 * through the view cell's two handle words, later ones by place or by the car base word plus their
 * index. The run states that set_player_car_states writes are the ones players_done tests through
 * car_running. Both take the player count from the view cell, but players_done refuses one above
 * eight while set_player_car_states clamps it to two to four.
 */
#include "race/views/player_cars.hpp"

#include <algorithm>

#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::race {

namespace {

namespace bs = blocks_store;
namespace cf = car_field;

// Byte places in a car's record. The wide one is written as eight bytes, so it covers 1496 to
// 1503, straight after the four of sound_word.
constexpr std::size_t sound_state = 1480, sound_state_copy = 1484, sound_word = 1492, sound_wide = 1496;
constexpr std::size_t sound_skip = 3386;
constexpr std::size_t model_count = 34;
constexpr std::size_t ranking_piece = 30;
constexpr std::uint32_t never_similar = 6;

// The players' cars the states and records take: two below three players, at most four.
std::uint32_t players_taken(std::uint32_t count) {
    return std::clamp<std::uint32_t>(count, 2, 4);
}

std::uint32_t player_count(Session& session) {
    return session.race.view.read()->u32(view_cell::players);
}

// Cars of models 0..22 and 33 are the ordinary ones the sound state follows.
bool ordinary_model(std::uint32_t model) {
    return model <= 22 || model == 33;
}

// Searches the ranking from position 0 for the model. A model it does not hold also gets 0, the
// same answer as the car ranked first.
Result<std::uint32_t> ranking_position(const SetupRecord& setup, std::uint32_t model) {
    for (std::uint32_t p = 0; p < model_count; ++p)
        if (ZELK_TRY(race_tables::word_at(setup, ranking_piece, p)) == model) return p;
    return 0u;
}

std::uint32_t player_handle(Session& session, std::uint32_t player) {
    return session.race.view.read()->u32(player == 0 ? view_cell::view1_car : view_cell::view2_car);
}

}  // namespace

// Both words have to match, so a car set to (2, 2) counts as not running although its first word
// is still 2.
bool car_running(physics::CarCRef car) {
    return car.u32(cf::run_state) == 2 && car.u32(cf::run_state_next) == 0;
}

Result<bool> players_done(Session& session, std::optional<std::uint32_t> chosen) {
    if (chosen) {
        if (*chosen >= blocks::car_count) return Error::bad_input(std::string(chosen_past_eight));
        const auto car = ZELK_TRY(bs::block_ref(session, *chosen));
        return !car_running(car.record());
    }
    const std::uint32_t count = player_count(session);
    if (count > blocks::car_count) return Error::bad_input(std::string(more_than_eight_players));
    // The first running car settles the answer; with a count of 0 the loop takes no turn and the
    // result is true.
    for (std::uint32_t place = 0; place < count; ++place) {
        const auto car = ZELK_TRY(bs::block_ref(session, place));
        if (car_running(car.record())) return false;
    }
    return true;
}

Status set_player_car_states(Session& session, const NetPlayer& net, std::uint32_t first, std::uint32_t second) {
    auto set = [&](physics::CarRef car, std::uint32_t a, std::uint32_t b) {
        car.set_u32(cf::run_state, a);
        car.set_u32(cf::run_state_next, b);
    };
    // This branch returns before the finish rule below, so a networked player's car takes (first,
    // second) whatever its finish count.
    if (net.networked) {
        auto car = ZELK_TRY(bs::network_player_car(net.player, session));
        set(car.record(), first, second);
        return ok();
    }
    const std::uint32_t count = player_count(session);
    // With one player k is still 2, so the car at place 1 takes the state too; the test on count
    // in the loop then keeps the finish rule out of a one-player race.
    const std::uint32_t k = players_taken(count);
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t n = 0; n < k; ++n) {
        physics::CarRef car(cars->data() + n * blocks::car_size);
        set(car, first, second);
        // A car that has finished keeps racing its finish out: its finish count (Car byte 144) is
        // the mark the quit question reads.
        if (count >= 2 && count <= 4 && car.u32(cf::finish_count) != 0) set(car, 2, 2);
    }
    return ok();
}

Result<std::optional<bs::CarBlockWrite>> further_player_car(Session& session, std::uint32_t player) {
    if (player < 2) {
        const std::uint32_t handle = player_handle(session, player);
        if (handle == bs::no_car) panic(std::string("physics::Car::at: ") + std::string(bs::no_car_at_place));
        const std::uint32_t car = bs::checked_handle_car(handle);
        return std::optional<bs::CarBlockWrite>(bs::CarBlockWrite(session::car_blocks_mut(session), car));
    }
    // An index at or past the count gives an empty result, not an error, which keeps a player who
    // is not racing apart from a car block that cannot be had.
    if (player >= player_count(session)) return std::optional<bs::CarBlockWrite>();
    return std::optional<bs::CarBlockWrite>(ZELK_TRY(bs::block_mut_or(session, player, further_car_missing)));
}

std::pair<bool, std::uint32_t> player_car(Session& session, std::uint32_t index) {
    (void)session::car_blocks_mut(session);  // builds the car blocks on first use
    std::uint32_t number = 0;
    if (index < 2) {
        const std::uint32_t handle = player_handle(session, index);
        if (handle == bs::no_car) return {false, 0};
        number = bs::checked_handle_car(handle);
    } else {
        number = session.race.view.read()->u32(view_cell::car_base) + index;
    }
    // The number comes back even when it names no car: a base word of 6 and index 3 give {false,
    // 9}, so the flag must be tested first.
    return {number < blocks::car_count, number};
}

void reset_car_sound_state(physics::CarRef car, std::uint32_t player_count, std::uint32_t race_word) {
    if (car.u8(sound_skip) != 0) return;
    // The state steps on by one and wraps after 6. From 1 it goes to 2 for a lone player in an
    // ordinary car, but straight to 4 with two players or another model; from 6 it reaches 7 and
    // so returns to 0.
    std::uint32_t s = car.u32(sound_state) + 1;
    if (s == 2 || s == 3) {
        const std::uint32_t model = car.u32(cf::model);
        if (!(model < model_count && ordinary_model(model) && player_count < 2)) s = 4;
    } else if (s >= 7) {
        s = 0;
    }
    car.set_u32(sound_state, s);
    car.set_u32(sound_state_copy, s);
    car.set_u8(sound_skip, 0);
    car.set_u64(sound_wide, 0);
    car.set_u32(sound_word, race_word);
}

CameraKind camera_kind(std::uint8_t code, bool third_player) {
    switch (code) {
        case 0:
        case 1: return {0, code};
        case 2:
        case 3: return {1, code == 3 ? 1u : 0u};
        case 4:
        // Codes 4 and 5 become values 2 and 3, and only while the third player's flag is set.
        case 5: return third_player ? CameraKind{0, code - 2u} : CameraKind{};
        default: return {};
    }
}

Result<std::vector<std::uint32_t>> similar_cars(Session& session, std::uint32_t model) {
    const SetupRecord setup = *session.race.setup.read();
    const std::uint32_t p = ZELK_TRY(ranking_position(setup, model));
    std::vector<std::uint32_t> kept;
    for (std::uint32_t m = 0; m <= 22; ++m) {
        if (m == never_similar || m == model) continue;
        // The signed 64-bit type lets the difference fall below zero: positions 7 and 10 give -3,
        // which is kept, where unsigned arithmetic would wrap to a huge value and drop the car.
        const std::int64_t q = ZELK_TRY(ranking_position(setup, m));
        if (q - p >= -4 && q - p <= 4) kept.push_back(m);
    }
    return kept;
}

std::vector<std::pair<std::uint64_t, PlayerRecordImage>> players_records(Session& session) {
    const std::uint32_t count = player_count(session);
    const std::uint32_t k = count < 3 ? 2 : players_taken(count);
    auto state = session.race.state.read();
    std::vector<std::pair<std::uint64_t, PlayerRecordImage>> records;
    for (std::uint32_t n = 0; n < k; ++n) {
        PlayerRecordImage record;
        // Player n's record starts n strides past the first; its first 268 bytes go into an image
        // of its own.
        record.put_bytes(0, state->bytes(state_cell::car_records + n * state_cell::car_record_size, 268));
        records.emplace_back(n, record);
    }
    return records;
}

}  // namespace zelk::race
