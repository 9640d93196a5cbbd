/*
 * Copies race settings, the split record's first bonus time and auto set-up table entries into the
 * car blocks. The player copy and the automatic set-up both write the slot flag, so for one car
 * the later of the two decides it. The trace helpers build one log line from several pieces, and
 * the line stays open until a call ends it.
 */
#include "race/set_up/race_cars.hpp"

#include "logfile/game_log.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/strings/format.hpp"
#include "fatal/refuse.hpp"

namespace zelk::race::race_cars {

namespace {

namespace cf = car_field;

namespace rs = settings_cell;

std::uint32_t race_word(Session& session, std::size_t at) {
    return owner_shared::settings::read(session)->u32(at);
}

// The strength factor of the set-up percentages (Session byte 4124).
constexpr std::size_t strength_factor = 4124;

}  // namespace

// A count of 0 or 1 still gives 2, so at least two blocks are filled; 3 stays 3, and 7 gives 4.
std::uint32_t copied_players(std::uint32_t player_count) {
    return player_count < 3 ? 2 : player_count > 4 ? 4 : player_count;
}

std::array<fields::ResetEntry, fields::race_start_entry_count> car_default_list(std::uint32_t car,
                                                                                std::uint32_t car_count,
                                                                                std::uint32_t first_time) {
    return fields::race_start_entries(car, car_count, first_time);
}

Status apply_car_defaults(Session& session) {
    const std::uint32_t cars = owner_shared::car_count(session);
    const std::uint32_t first_time = session.split_record.read()->u32(sections::split_record::bonus(0));
    for (std::uint32_t place = 0; place < blocks::car_count; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, place));
        for (const fields::ResetEntry& entry : car_default_list(place, cars, first_time))
            fields::store_reset_entry(block.record(), entry);
    }
    const auto shared = *owner_shared::settings::read(session);
    auto all = session::car_blocks_mut(session);
    // Models go in after the default lists, so the settings' car kind wins over whatever a list
    // left in that word.
    for (std::size_t n = 0; n < blocks::car_count; ++n)
        all->set_u32(n * blocks::car_size + cf::model, shared.u32(rs::car_kind(n)));
    return ok();
}

void settle_two_player_cars(Session& session) {
    const auto mode = static_cast<std::int32_t>(race_word(session, rs::game_mode));
    if (mode == 2 || mode == 4 || owner_shared::player_count(session) != 2) return;
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < 2; ++n) {
        const std::size_t at = n * blocks::car_size;
        // A car passes with run state 2 and next state 0. With 2/0 and 2/1 the second car is
        // changed; if neither passes, the return below leaves the second as it was.
        if (cars->i32(at + cf::run_state) == 2 && cars->i32(at + cf::run_state_next) == 0) continue;
        // single_car_init gives no drive or physics step to a car whose driver byte is 0.
        cars->set_u8(at + cf::driver, 0);
        cars->set_u8(at + cf::byte_3391, 1);
        return;
    }
}

void copy_player_slots(Session& session) {
    const std::uint32_t k = copied_players(owner_shared::player_count(session));
    const auto shared = *owner_shared::settings::read(session);
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t p = 0; p < k; ++p) {
        const std::size_t at = p * blocks::car_size;
        const std::uint32_t slot = shared.u32(rs::player_slot(p));
        const std::uint32_t gearbox = shared.u32(rs::gearbox(p));
        cars->set_u32(at + cf::model, shared.u32(rs::car_kind(p)));
        // 0xFFFFFFFF means no slot: the flag becomes 0, though the value word still receives
        // 0xFFFFFFFF.
        cars->set_u32(at + cf::slot_flag, slot != 0xFFFFFFFFu ? 1 : 0);
        cars->set_u32(at + cf::slot_value, slot);
        // Kinds 0 and 2 are kept, and any other word, such as 5, becomes 1.
        cars->set_u8(at + cf::gearbox_kind, gearbox == 0 ? 0 : gearbox == 2 ? 2 : 1);
    }
}

Status auto_setup(Session& session, physics::CarRef car) {
    const std::int32_t track = static_cast<std::int32_t>(race_word(session, rs::track));
    // Refused before the car is touched: 20 would make t -1 and so the index -1.
    if (track == 20) return Error::bad_input(setup_index_outside);
    // These values stay when the track is outside 21 to 79. The slot value is not reset with its
    // flag, so it keeps its old number.
    car.set_u32(cf::brake_balance, 128);
    car.set_u32(cf::slot_flag, 0);
    car.set_u32(cf::gearing, 2);
    car.set_u32(cf::ride_height, 128);
    car.set_u32(cf::stiffness, 128);
    car.set_u32(cf::strength, 128);
    log_piece("autosetup");
    log_piece("t");
    if (track < 20 || track > 79) {
        // The line stays open: the next trace piece goes on with it.
        log_value(track);
        return ok();
    }
    log_value(track);
    const std::int32_t t = track - 21;
    // Ten track numbers move the index on by six: 21 to 26 give 0 to 5, 31 gives 10 - 4 = 6, and
    // 76 gives 55 - 20 = 35, the last index accepted. Track 77 gives 36 and is refused, with the
    // values above already stored.
    const std::int32_t b = t - 4 * (t / 10);
    log_piece("off");
    log_value(b);
    if (b > 35 || b < 0) return Error::bad_input(past_auto_setups);
    const auto& entry = session.race.auto_setups[static_cast<std::size_t>(b)];
    car.set_i32(cf::ride_height, entry[0]);
    car.set_i32(cf::stiffness, entry[1]);
    // The table counts gearings from 1 and the car block from 0, so a 5 is stored as 4.
    car.set_i32(cf::gearing, entry[3] - 1);
    car.set_u32(cf::slot_flag, entry[2] != -1 ? 1 : 0);
    car.set_i32(cf::slot_value, entry[2]);
    log_piece("h");
    log_value(entry[0]);
    log_piece("(0-255)");
    log_piece("s");
    log_value(entry[1]);
    log_piece("(0-255)");
    log_piece("g");
    log_value(entry[3] - 1);
    log_piece("(0-4)");
    log_piece("g");
    log_value(entry[2]);
    log_piece("(0-5)");
    logfile::write_line("", true, 1);
    return ok();
}

std::int32_t player_level_word(Session& session, std::uint32_t player) {
    // Checked before the record offset is formed, since a larger number would point past the four
    // player records.
    if (player > 3) fatal::refuse("race::race_cars::player_level_word", "a player past the four");
    const std::size_t record = state_cell::car_records + player * state_cell::car_record_size;
    const std::int32_t d = session.race.state.read()->i32(record + 160);
    return settings_copy::percent_value(d, session.physics_constants.at(strength_factor));
}

void log_piece(std::string_view label) {
    logfile::write_line(label, false, 1);
}

void log_value(std::int32_t value, bool end) {
    logfile::write_line(strings::format::signed_number_text(value, 0, 0), end, 1);
}

void log_number(std::int32_t value) {
    log_value(value, true);
}

void log_labelled(std::string_view label, std::int32_t value, std::string_view after) {
    log_piece(label);
    log_value(value);
    logfile::write_line(after, true, 1);
}

}  // namespace zelk::race::race_cars
