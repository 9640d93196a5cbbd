/*
 * Prepares the cars and checkpoint times of a race according to the game mode. init_game_mode
 * resets a few words of the players' cars, runs the mode's short script of steps, then sets up the
 * network bots if there are some. The steps pass their results on through the Session: the times
 * step leaves a total in the split record that the scaling step needs, and the arcade car step
 * fills the setup tables that the grid in arcade_grid.cpp draws on during the race. The first
 * error ends the set-up, and what was written before it stays.
 */
#include "race/set_up/game_mode.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "logfile/game_log.hpp"
#include "physics/probe_points.hpp"
#include "race/launch/arcade_cars.hpp"
#include "race/set_up/current_car.hpp"
#include "race/set_up/race_cars.hpp"
#include "race/set_up/race_words.hpp"
#include "physics/start/car_starts.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::race {

namespace {

namespace cf = car_field;
namespace sr = sections::split_record;
namespace su = words::setup;
using race_cars::log_piece;
using race_cars::log_value;

constexpr std::size_t bonus_room = sr::bonus_count;
// The percentage divisor (Session byte 3972, 100.0).
constexpr std::size_t percent_divisor = 3972;

namespace rs = settings_cell;

std::int32_t race_word(Session& session, std::size_t at) {
    return owner_shared::settings::read(session)->i32(at);
}
void set_race_word(Session& session, std::size_t at, std::uint32_t value) {
    owner_shared::settings::write(session)->set_u32(at, value);
}
// The race's car and player counts, the race view cell's.
void set_counts(Session& session, std::uint32_t cars, std::uint32_t players) {
    auto view = owner_shared::race_view::write(session);
    view->set_u32(view_cell::car_count, cars);
    view->set_u32(view_cell::players, players);
}

bool digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Step kind 0: the track's times as the checkpoint times, their sum as the total.
Status read_arcade_times(Session& session) {
    const auto text = session.tables.stage_times;
    const std::int32_t track = race_word(session, rs::track);
    // The whole list is parsed before the split record is touched, so a parse error leaves the old
    // times in place. Slots beyond the times found keep what they held.
    const auto times = ZELK_TRY(arcade_times(text.bytes(0, initial_data::stage_times_size), track));
    auto split = session.split_record.write();
    std::uint32_t total = 0;
    for (std::size_t n = 0; n < times.size(); ++n) {
        split->set_u32(sr::bonus(n), times[n]);
        total += times[n];
    }
    split->set_u32(sr::total_time, total);
    return ok();
}

// The difficulty row of a track: the tens digits 2, 5, 7, 3, 6, 4 take the rows 0..5.
std::int32_t difficulty_index(std::int32_t track) {
    // Each row is six entries long and the units digit counts from 1, so track 21 gives 0, 51
    // gives 6 and 43 gives 32, which is row 5, entry 2.
    if (track <= 28) return track - 21;
    if (track <= 38) return track - 13;
    if (track <= 48) return track - 11;
    if (track <= 58) return track - 45;
    if (track <= 68) return track - 37;
    return track - 59;
}

// Step kind 1: the time allowance added to the first checkpoint time and every checkpoint time
// scaled by the time factor of player 1's car.
Status arcade_checkpoint_times(Session& session) {
    const auto shared = *owner_shared::settings::read(session);
    const std::int32_t track = shared.i32(rs::track);
    const SetupRecord setup = *session.race.setup.read();
    auto split = session.split_record.write();
    const std::uint32_t count = split->u32(sr::split_count);
    // The count bounds the scaling loop over the bonus slots, so it must be 1 to bonus_room.
    // Tracks from 79 up skip the check because they leave below with just the time factor stored.
    if (track < 79 && (count == 0 || count > bonus_room)) return Error::bad_input(checkpoint_count_outside);
    const std::int32_t model = std::clamp(shared.i32(rs::car_kind(0)), 0, 22);
    const float factor = x87::store_f32(setup.f32(su::time_factors + 4 * static_cast<std::size_t>(model)));
    split->set_f32(sr::time_factor, factor);
    if (track >= 79) return ok();
    const std::int32_t index = difficulty_index(track);
    log_piece("numcheckposits =");
    log_value(static_cast<std::int32_t>(count));
    log_piece("difficultyindex=");
    log_value(index);
    std::int32_t percentage = 0;
    if (index >= 0 && index < 36) {
        percentage = setup.i32(su::time_percentages + 4 * static_cast<std::size_t>(index));
    } else if (index == 36 || index == 37) {
        percentage = setup.i32(su::time_factors + 4 * static_cast<std::size_t>(index - 36));
    } else {
        logfile::write_line("", true, 1);
        return Error::bad_input(difficulty_index_outside);
    }
    log_piece("time percentage=");
    log_value(percentage);
    // This total is the plain sum left by read_arcade_times, so that step has to run first. With a
    // divisor of 100, a percentage of 10 and a total of 240 give 24 extra.
    const std::int32_t total = split->i32(sr::total_time);
    const x87::Value product = x87::Value(static_cast<double>(percentage)) * x87::Value(static_cast<double>(total));
    const std::int32_t extra = (product / x87::Value(session.physics_constants.at(percent_divisor))).i32();
    log_piece("total time =");
    log_value(total);
    log_piece("extra time =");
    log_value(extra, true);
    split->set_i32(sr::extra_time, extra);
    // Added before the loop, so the allowance is scaled by the car's factor as well: a first time
    // of 60 with 24 extra and a factor of 1.25 becomes 105, and a later time of 40 becomes 50. The
    // stored total stays the unscaled sum. Running this step twice on the same times would scale
    // them twice.
    split->set_i32(sr::bonus(0), split->i32(sr::bonus(0)) + extra);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t old = split->i32(sr::bonus(i));
        const std::int32_t scaled = (x87::Value(static_cast<double>(old)) * x87::Value(factor)).i32();
        split->set_i32(sr::bonus(i), scaled);
        log_piece("chkp");
        log_value(static_cast<std::int32_t>(i));
        log_piece("orig time");
        log_value(old);
        log_piece("car time");
        log_value(scaled, true);
    }
    return ok();
}

// Covers first up to but not including end. By place, n goes through the place lookup, which can
// fail; otherwise n is the block number itself and must be below 8. The first failure leaves the
// later cars without set-up.
Status auto_setup_cars(Session& session, std::uint32_t first, std::uint32_t end, bool by_place) {
    for (std::uint32_t n = first; n < end; ++n) {
        if (by_place) {
            auto block = ZELK_TRY(blocks_store::block_mut(session, n));
            ZELK_TRY(race_cars::auto_setup(session, block.record()));
        } else {
            auto cars = session::car_blocks_mut(session);
            ZELK_TRY(race_cars::auto_setup(session, physics::CarRef(cars->data() + n * blocks::car_size)));
        }
    }
    return ok();
}

void set_car_word(Session& session, std::uint32_t car, std::size_t at, std::uint32_t value) {
    session::car_blocks_mut(session)->set_u32(car * blocks::car_size + at, value);
}
void set_car_byte(Session& session, std::uint32_t car, std::size_t at, std::uint8_t value) {
    session::car_blocks_mut(session)->set_u8(car * blocks::car_size + at, value);
}

Status single_variant(Session& session, bool networked) {
    const std::uint32_t cars = owner_shared::car_count(session);
    if (networked && (cars < 1 || cars > 8)) return Error::bad_input(no_cars_or_past_eight);
    ZELK_TRY(race_cars::apply_car_defaults(session));
    if (networked) {
        ZELK_TRY(auto_setup_cars(session, 0, cars, true));
        race_cars::copy_player_slots(session);
        return ok();
    }
    race_cars::settle_two_player_cars(session);
    race_cars::copy_player_slots(session);
    const std::uint32_t k = race_cars::copied_players(owner_shared::player_count(session));
    // Cars are set up one at a time so that each player's level is written after auto_setup has
    // worked on the same block and is the strength that stands.
    for (std::uint32_t p = 0; p < k; ++p) {
        ZELK_TRY(auto_setup_cars(session, p, p + 1, false));
        set_car_word(session, p, cf::strength, static_cast<std::uint32_t>(race_cars::player_level_word(session, p)));
    }
    return ok();
}

// Unlike single_variant this runs no auto_setup, so the cars go on with their defaults and the
// copied player slots.
Status plain_variant(Session& session) {
    ZELK_TRY(race_cars::apply_car_defaults(session));
    race_cars::settle_two_player_cars(session);
    race_cars::copy_player_slots(session);
    return ok();
}

Status arcade_variant(Session& session) {
    const auto shared = *owner_shared::settings::read(session);
    const std::uint32_t rally = shared.u32(rs::rally);
    const std::uint32_t stage = shared.u32(rs::stage);
    SetupRecord setup = *session.race.setup.read();
    const std::uint32_t n = ZELK_TRY(race_tables::word_at(setup, su::piece_car_count, rally));
    if (n < 1 || n > 89) return Error::bad_input(arcade_count_outside);
    const std::uint32_t rally_a = ZELK_TRY(race_tables::word_at(setup, su::piece_rally_a, rally));
    const std::uint32_t rally_b = ZELK_TRY(race_tables::word_at(setup, su::piece_rally_b, rally));
    const std::uint32_t best = ZELK_TRY(race_tables::word_at(setup, su::piece_best_position, stage));
    std::uint32_t start = setup.u32(su::start_position);
    // At stage 0, or with a mode word of 2, the player starts last: with 30 cars the start is 30
    // and none are behind. Otherwise the start position already in the setup record is kept, so 12
    // of 30 leaves 18 behind.
    if (stage == 0 || session.split_record.read()->u32(sr::mode_word) == 2) start = n;
    {
        auto write = session.race.setup.write();
        write->set_u32(su::start_count, n);
        write->set_u32(su::pace_last, rally_a);
        write->set_u32(su::pace_first, rally_b);
        write->set_u32(su::start_position, start);
        write->set_u32(su::best_position, best);
    }
    log_piece("ARCADE GAME MODE INIT");
    log_piece("rallynum");
    log_value(static_cast<std::int32_t>(rally));
    log_piece("stagenum");
    log_value(static_cast<std::int32_t>(stage));
    log_piece("NUM arcadecars");
    log_value(static_cast<std::int32_t>(n));
    log_piece("bestpos");
    log_value(static_cast<std::int32_t>(best));
    log_piece("arc start pos (1-n)");
    log_value(static_cast<std::int32_t>(start), true);

    set_counts(session, 4, 1);
    set_race_word(session, rs::mode_word, 1);
    ZELK_TRY(race_cars::apply_car_defaults(session));
    race_cars::settle_two_player_cars(session);
    // Blocks 1 to 3 are shared by the whole computer field. Their driver byte stays 0 until
    // place_start_car puts a start into one, so until then start_spot_taken passes them over.
    for (std::uint32_t car = 1; car < 4; ++car) {
        set_car_word(session, car, cf::strength, 128);
        set_car_byte(session, car, cf::driver, 0);
    }
    race_cars::copy_player_slots(session);

    // The computer cars' start positions and kinds: no two cars in a row of one kind, the player
    // cars' grid positions passed over; then the positions shuffled.
    std::vector<std::uint32_t> positions(n), types(n);
    {
        auto cars = blocks_store::car_blocks_ref(session);
        const std::uint32_t grid0 = cars->u32(cf::arcade_grid);
        const std::uint32_t grid1 = cars->u32(blocks::car_size + cf::arcade_grid);
        const bool one_player = owner_shared::player_count(session) == 1;
        std::uint32_t& word = session.race.random_state[0];
        // Restarting the generator from arcade_seed makes the same seed give the same kinds and
        // the same shuffle again.
        word = session.race.arcade_seed;
        std::uint32_t y = 1;
        for (std::uint32_t i = 0; i < n; ++i) {
            for (;;) {
                std::uint32_t p = y;
                // A player's grid position is stepped over, so with one player at position 2 and
                // four cars the positions are 1, 3, 4 and 5. When the kind is refused below, y
                // goes back to p and the same position is tried with a new draw.
                if (p == grid0) ++p;
                if (!one_player && p == grid1) ++p;
                const std::uint32_t r = std::rotr(step_generator_a(word), static_cast<int>(i % 32));
                // Scales a 32-bit draw to 0, 1 or 2 by its high bits: 0x80000000 gives 1, stored
                // as kind 2. The rotation by i brings different bits of the draw to the top for
                // each car.
                const std::uint32_t t = static_cast<std::uint32_t>((3 * std::uint64_t{r}) >> 32);
                if (i > 0 && t + 1 == types[i - 1]) {
                    y = p;
                    continue;
                }
                positions[i] = p;
                types[i] = t + 1;
                y = p + 1;
                break;
            }
        }
        // Every k swaps with an index from 0 to n - 1. Only the positions are shuffled; moving the
        // kinds too could put two equal ones side by side again.
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t j = static_cast<std::uint32_t>((std::uint64_t{step_generator_a(word)} * n) >> 32);
            std::swap(positions[k], positions[j]);
        }
    }
    {
        // place_start_car uses a car_types entry as the car's block number. The two kept cars are
        // neighbouring starts, so the rule of no equal neighbours is what gives them different
        // blocks.
        auto write = session.race.setup.write();
        for (std::uint32_t i = 0; i < n; ++i) {
            write->set_u32(su::arcade_positions + 4 * i, positions[i]);
            write->set_u32(su::car_types + 4 * i, types[i]);
        }
    }
    ZELK_TRY(auto_setup_cars(session, 0, 4, false));
    {
        // Written after auto_setup so that the player's level stands. Clearing grid_set makes the
        // next fill_start_tables place its first two cars, and cars_behind is the count from which
        // it works out each later start.
        const std::int32_t level = race_cars::player_level_word(session, 0);
        auto cars = session::car_blocks_mut(session);
        cars->set_i32(cf::strength, level);
        cars->set_u8(cf::grid_set, 0);
        cars->set_u32(cf::kept_cars, 0);
        cars->set_u32(cf::kept_cars + 4, 0);
        cars->set_u32(cf::cars_behind, n - start);
    }
    log_piece("numcarsbehind");
    log_value(static_cast<std::int32_t>(n - start));
    log_piece(" - cartypes ");
    for (std::uint32_t t : types) log_value(static_cast<std::int32_t>(t));
    logfile::write_line("", true, 1);
    return ok();
}

// The variants carry the same numbers as the modes whose scripts ask for them. Variant 1 adds the
// two front-end words after the plain set-up, so nothing in that set-up can replace them; the
// default is a race of one car and one player.
Status set_up_cars(Session& session, std::uint32_t variant, bool networked) {
    switch (variant) {
        case 0:
            return single_variant(session, networked);
        case 1: {
            ZELK_TRY(plain_variant(session));
            const auto front = *session.race.state.read();
            set_car_word(session, 0, cf::front_end_value, front.u32(state_cell::player_words));
            set_car_word(session, 1, cf::front_end_value, front.u32(state_cell::player_words + 4));
            return ok();
        }
        case 2:
            return arcade_variant(session);
        case 3:
            return plain_variant(session);
        default:
            set_counts(session, 1, 1);
            set_race_word(session, rs::mode_word, 1);
            return plain_variant(session);
    }
}

struct ModeStep {
    std::uint8_t kind;
    std::uint8_t argument;
};
// count tells how many steps are in use. The unused ones are zero, which would read as kind 0, the
// times step, so a loop over them has to stop at count.
struct ModeScript {
    std::array<ModeStep, 3> steps;
    std::size_t count;
};
// Indexed by game mode. Mode 2 needs its order: read the times, scale them, then set up the cars.
// Mode 0 uses the times unscaled, and the other modes go straight to the cars.
constexpr std::array<ModeScript, 5> mode_scripts{{
    {{{{0, 0}, {2, 0}}}, 2},
    {{{{2, 1}}}, 1},
    {{{{0, 0}, {1, 0}, {2, 2}}}, 3},
    {{{{2, 3}}}, 1},
    {{{{2, 4}}}, 1},
}};

// The bots of a network race: placed at the checkpoints the grouping gives (when a flagged
// player takes part), then driven by the computer with falling skills.
Status set_up_bots(Session& session, const NetRaceSession& net) {
    const std::uint32_t players = net.players, bots = net.bots;
    if (players > 8 || players + bots > 8) return Error::bad_input(more_than_eight_cars);
    if (flagged_player_present(net) && net.group_positions) {
        std::vector<std::int32_t> progress;
        {
            auto cars = blocks_store::car_blocks_ref(session);
            for (std::uint32_t p = 0; p < players; ++p) progress.push_back(cars->i32(p * blocks::car_size + cf::progress));
        }
        const std::uint32_t numsorted = owner_shared::numsorted(session);
        const std::uint32_t checkpoints = session.split_record.read()->u32(sr::split_count);
        const std::vector<std::uint32_t> starts = net.group_positions(progress, players, bots, numsorted, checkpoints);
        start_place::PhysicsOwnerWords owner;
        physics::GroundRecords ground;
        // Bots take the places straight after the players. If the grouping returns fewer starts
        // than there are bots, the remaining ones are not moved but still get their driver and
        // pace below.
        for (std::uint32_t k = 0; k < bots && k < starts.size(); ++k) {
            set_current_car(session, players + k);
            ZELK_TRY(keep_current_car(session));
            {
                auto place = session.start_place.write();
                place->set_u32(sections::start_place::checkpoint, starts[k]);
                place->set_u32(sections::start_place::share, 0);
            }
            ZELK_TRY(start_place::place_at_checkpoint(session));
            std::int32_t x = 0, z = 0;
            {
                auto car = session.current_car.read();
                x = car->i32(216);
                z = car->i32(224);
            }
            // Progress is taken from where the car really stands after placing, not from the
            // checkpoint asked for, so the three progress words agree with its position.
            const std::uint32_t c = ZELK_TRY(start_place::nearest_checkpoint(session, owner, x, z));
            const std::int32_t word = static_cast<std::int32_t>(session::checkpoint_entry_5143(session, c));
            // A table word of 0 gives -1 and is raised to 0, 45 gives 44, and 150 is cut to 100.
            const std::int32_t share = std::clamp(word - 1, 0, 100);
            {
                auto car = session.current_car.write();
                car->set_u32(cf::progress, c);
                car->set_u32(cf::progress_a, c);
                car->set_u32(cf::progress_b, c);
                car->set_i32(120, share);
                car->set_i32(148, share);
            }
            car_starts::StartContext start{session, owner, ground};
            ZELK_TRY(car_starts::settle_car(start));
            ZELK_TRY(current_car_block(session));
        }
    }
    // Follows the placing loop because current_car_block copies a whole record over the block and
    // would replace these fields. The paces run 0.95, 0.91, 0.87 and so on; an eighth bot gets
    // about 0.67, still above the floor of 0.6.
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t i = 0; i < bots; ++i) {
        const std::size_t at = (players + i) * blocks::car_size;
        cars->set_u8(at + cf::driver, 2);
        const float product = static_cast<float>(i) * -0.04f;
        cars->set_f32(at + cf::bot_pace, std::max(0.95f + product, 0.6f));
    }
    return ok();
}

}  // namespace

bool flagged_player_present(const NetRaceSession& net) {
    const std::uint32_t entries = std::min<std::uint32_t>(net.players, 8);
    for (std::uint32_t p = 0; p < entries; ++p)
        if ((net.entry_flags[p] & 0x10) != 0) return true;
    return false;
}

// Finds the first entry for the track: an L in either case, two digits, one byte of any kind, then
// three-digit numbers one byte apart. "L21 060 045" gives 60 and 45 for track 21. The list ends at
// the first group that is not three digits, and a track that is not found gives an empty list, not
// an error.
Result<std::vector<std::uint32_t>> arcade_times(std::span<const std::uint8_t> text, std::int32_t track) {
    std::vector<std::uint32_t> times;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t c = text[i];
        if (c != 'L' && c != 'l') {
            ++i;
            continue;
        }
        std::int32_t code = 0;
        if (i + 2 < size && digit(text[i + 1]) && digit(text[i + 2])) code = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
        if (code != track) {
            i += 2;
            continue;
        }
        for (std::size_t at = i + 4; at + 2 < size; at += 4) {
            if (!digit(text[at]) || !digit(text[at + 1]) || !digit(text[at + 2])) break;
            // Tested before the push, so a list that exactly fills the table passes and one number
            // more is an error.
            if (times.size() == bonus_room) return Error::bad_input(more_numbers_than_table);
            times.push_back(100u * (text[at] - '0') + 10u * (text[at + 1] - '0') + (text[at + 2] - '0'));
        }
        break;
    }
    return times;
}

Status init_game_mode(Session& session, const NetRaceSession& net) {
    const std::int32_t mode = static_cast<std::int32_t>(owner_shared::game_mode(session));
    log_piece("gamemode");
    log_value(mode, true);
    for (std::uint32_t place = 0; place < 2; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, place));
        auto car = block.record();
        car.set_u32(cf::running_max, 0);
        for (std::size_t s = 0; s < 5; ++s) car.set_i32(cf::message_slots + 4 * s, -1);
    }
    // The third and fourth players' cars start their top speed from 0 as well: the results read
    // it as the player's, and the block keeps what an earlier run of the car left there.
    const std::uint32_t players = std::min<std::uint32_t>(owner_shared::player_count(session), 4);
    for (std::uint32_t place = 2; place < players; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, place));
        block.record().set_u32(cf::running_max, 0);
    }
    // A mode outside 0 to 4 has no script and is no error; its cars stay as they are.
    if (mode >= 0 && mode <= 4) {
        const ModeScript& script = mode_scripts[static_cast<std::size_t>(mode)];
        for (std::size_t s = 0; s < script.count; ++s) {
            const ModeStep step = script.steps[s];
            if (step.kind == 0) ZELK_TRY(read_arcade_times(session));
            else if (step.kind == 1) ZELK_TRY(arcade_checkpoint_times(session));
            else ZELK_TRY(set_up_cars(session, step.argument, net.networked));
        }
    }
    // Comes after the script, whose car set-up works on the same blocks and could otherwise undo
    // the bots' driver and pace.
    if (net.bots > 0) ZELK_TRY(set_up_bots(session, net));
    return ok();
}

}  // namespace zelk::race
