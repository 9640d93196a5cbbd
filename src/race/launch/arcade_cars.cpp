/*
 * Picks three opponents for an arcade race, gives all car blocks their kinds, and then adjusts
 * models, split mode and one car word to the car driven or watched. set_up_arcade_cars first asks
 * arcade_candidates whether three opponents exist, then draws them at random under the same
 * conditions and stores them in the settings. Its last step copies the settings' kinds into the
 * car blocks in every game mode. check_chosen_cars reads kinds from both the settings and the
 * blocks, so it relies on that copy having been made.
 */
#include "race/launch/arcade_cars.hpp"

#include <algorithm>
#include <cstdlib>

#include "logfile/game_log.hpp"
#include "race/launch/settings_copy.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/core/race/race_tables.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::race {

namespace {

namespace rs = settings_cell;

constexpr std::size_t car_order_piece = 30;
// The strongest kind the draw can give ((0xAD2D2D2D x 34) >> 32) and how far apart in the car
// order an opponent may be.
constexpr std::uint32_t last_drawn_kind = 22;
constexpr std::int64_t power_apart = 4;

// A kind's power is its index in the car order, found by a search from the front, so the first
// match wins. A kind that isn't listed gets 0, the same as the kind in first place.
Result<std::uint32_t> power_of(const SetupRecord& setup, std::uint32_t kind) {
    for (std::uint32_t a = 0; a < 34; ++a)
        if (ZELK_TRY(race_tables::word_at(setup, car_order_piece, a)) == kind) return a;
    return 0u;
}

void log_pair(std::string_view label, std::uint32_t kind, std::uint32_t power) {
    logfile::write_line(label, false, 1);
    logfile::write_line(strings::format::signed_number_text(static_cast<std::int32_t>(kind), 0, 0), false, 1);
    logfile::write_line("power", false, 1);
    logfile::write_line(strings::format::signed_number_text(static_cast<std::int32_t>(power), 0, 0), true, 1);
}

}  // namespace

// The changed word is stored back as well as returned, so the next step starts from the value
// after the exclusive-or.
std::uint32_t step_generator_a(std::uint32_t& word) {
    math::next_random(word);
    word ^= 0x87654321u;
    return word;
}

bool regular_kind(std::uint32_t kind) {
    return kind <= 22 || kind == 33;
}

Result<std::vector<std::uint32_t>> arcade_candidates(const SetupRecord& setup, std::uint32_t player_kind) {
    const std::uint32_t power = ZELK_TRY(power_of(setup, player_kind));
    std::vector<std::uint32_t> kinds;
    for (std::uint32_t k = 0; k <= last_drawn_kind; ++k) {
        if (k == 6 || k == player_kind) continue;
        // The subtraction is done in signed 64 bits because unsigned places would wrap: place 2
        // against 5 must give -3. For a player at place 10, places 6 to 14 qualify.
        const std::int64_t apart = std::int64_t{ZELK_TRY(power_of(setup, k))} - power;
        if (std::llabs(apart) <= power_apart) kinds.push_back(k);
    }
    return kinds;
}

Status set_up_arcade_cars(Session& session) {
    RaceCells& race = session.race;
    if (race.settings.read()->u32(rs::game_mode) == 2) {
        logfile::write_line("SETUPARCADECARS", true, 1);
        logfile::set_log_indent(logfile::log_indent() + 3);
        const std::uint32_t player = race.settings.read()->u32(rs::car_kinds);
        const SetupRecord setup = *race.setup.read();
        const Result<std::vector<std::uint32_t>> candidates = arcade_candidates(setup, player);
        // Three candidates are enough for the draws below: at most two are used up before the
        // third opponent, so one is still left to find.
        if (!candidates.ok() || candidates->size() < 3) {
            logfile::set_log_indent(logfile::log_indent() - 3);
            if (!candidates.ok()) return candidates.error();
            return Error::bad_input(std::string(too_few_opponents));
        }
        const std::uint32_t power = ZELK_TRY(power_of(setup, player));
        logfile::write_line("seed", false, 1);
        logfile::write_line(strings::format::signed_number_text(static_cast<std::int32_t>(race.arcade_seed), 0, 0), false, 1);
        log_pair("p1", player, power);

        // Only the first generator is seeded here; the second goes on from the state it already
        // has.
        race.random_state[0] = race.arcade_seed;
        std::vector<std::uint32_t> used{player};
        constexpr std::string_view labels[] = {"p1", "p2", "p3"};
        for (std::uint32_t i = 0; i < 3; ++i) {
            bool accepted = false;
            for (std::uint32_t draw = 0; draw < opponent_draws && !accepted; ++draw) {
                // The first opponent comes from the seeded generator, the other two from the
                // second one.
                const std::uint32_t c = i == 0 ? step_generator_a(race.random_state[0]) : math::next_random(race.random_state[1]);
                // Scales a 32-bit word to 0..33: 0x80000000 x 34 >> 32 gives 17.
                const std::uint32_t k = static_cast<std::uint32_t>((std::uint64_t{c} * 34) >> 32);
                // Words above the limit would give kinds 23 to 33. They are drawn again and not
                // clamped, which keeps the spread over the lower kinds even.
                if (c > 0xAD2D2D2Du || k == 6) continue;
                const std::uint32_t a = ZELK_TRY(power_of(setup, k));
                const std::int64_t apart = std::int64_t{a} - power;
                // The used list starts with the player's kind, so this one search rules out both
                // the player's car and repeated opponents.
                if (std::llabs(apart) > power_apart || std::find(used.begin(), used.end(), k) != used.end()) continue;
                used.push_back(k);
                // Entry 0 is the player's, so opponents 0, 1 and 2 go to entries 1, 2 and 3.
                race.settings.write()->set_u32(rs::car_kinds + (i + 1) * 4, k);
                log_pair(labels[i], k, a);
                accepted = true;
            }
            if (!accepted) {
                logfile::set_log_indent(logfile::log_indent() - 3);
                return Error::bad_input(std::string(too_few_opponents));
            }
        }
        logfile::set_log_indent(logfile::log_indent() - 3);
        race.view.write()->set_u32(view_cell::car_count, 4);
    }
    // Taken after the draw so that the copy holds the new opponents.
    const SettingsRecord kinds = *race.settings.read();
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < blocks::car_count; ++n)
        cars->set_u32(n * blocks::car_size + settings_copy::car::kind, kinds.u32(rs::car_kinds + n * 4));
    return ok();
}

Status check_chosen_cars(Session& session, const ChosenCars& chosen) {
    RaceCells& race = session.race;
    if (chosen.present && chosen.car >= blocks::car_count) return Error::bad_input("a chosen car past the eight");
    const SettingsRecord settings = *race.settings.read();
    const std::uint32_t first = settings.u32(rs::car_kinds + (chosen.present ? chosen.car : 0) * 4);
    const std::uint32_t kinds[] = {first, settings.u32(rs::car_kinds + 4)};
    for (std::size_t m = 0; m < 2; ++m) {
        // Capped at 33, the last of the 34 kinds, so that the record offset can't grow with a bad
        // kind.
        const std::uint32_t kind = std::min<std::uint32_t>(kinds[m], 33);
        const std::size_t record = kind * initial_data::car_list_record_size;
        const std::uint32_t word12 = session.tables.car_list.u32(record + 12 * 4);
        const std::uint32_t word29 = session.tables.car_list.u32(record + 29 * 4);
        race.model_words[m] = word29 > 7000 ? 0 : word12;
    }
    auto cars = session::car_blocks_mut(session);
    // Words 2 and 3 become 4; other values are left as they are.
    auto promote = [&](std::size_t n) {
        const std::size_t at = n * blocks::car_size + settings_copy::car::word_370;
        const std::uint32_t w = cars->u32(at);
        if (w == 2 || w == 3) cars->set_u32(at, 4);
    };
    const std::uint32_t players = race.view.read()->u32(view_cell::players);
    if (chosen.present) {
        race.settings.write()->set_u32(rs::split_mode, 0);
        const std::uint32_t kind = cars->u32(chosen.car * blocks::car_size + settings_copy::car::kind);
        if (!(kind <= 33 && regular_kind(kind))) promote(chosen.car);
        return ok();
    }
    {
        auto write = race.settings.write();
        const std::uint32_t split = write->u32(rs::split_mode);
        // With two players, a split of 0 becomes 1 and 5 becomes 2; with any other number it is 0.
        write->set_u32(rs::split_mode, players == 2 ? std::clamp<std::uint32_t>(split, 1, 2) : 0);
    }
    const std::uint32_t kind0 = cars->u32(settings_copy::car::kind);
    // A single player in a regular car needs no change. With more players, or a car outside those
    // kinds, both of the first two blocks are promoted.
    if (kind0 <= 33 && regular_kind(kind0) && players <= 1) return ok();
    promote(0);
    promote(1);
    return ok();
}

}  // namespace zelk::race
