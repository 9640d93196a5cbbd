/*
 * Turns the arcade's current level and stage into a block of ten kept rows, then tests a result
 * against that block, clears its marks or enters a new row. Time operations look the course up in
 * the stage tables and use it as the block number, while score operations use the level directly.
 * Scoring comes first: the score check and entry read the running total that score_stage adds to.
 * A check only sets a flag in the event store, and an entry replaces the last row without
 * consulting that flag, so the caller decides whether to enter. Lookup failures return before any
 * row is changed.
 */
#include "menu/event_flow/arcade_records.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "game_data/cheats_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/time_trial_records.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "saves/rankings.hpp"
#include "saves/stage_best_times.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::menu::event_flow {
namespace {

// Level and stage are copied out together under one read handle, so the pair belongs to the same
// moment and no lock on the arcade store is held while the tables are searched.
struct ArcadePlace {
    std::uint32_t level = 0, stage = 0;
};

ArcadePlace arcade_place(Owners& owners) {
    const auto arcade = owners.screens->arcade_store.read();
    return {arcade->arcade_level, arcade->arcade_stage};
}

saves::TypedTable& arcade_table(Owners& owners, std::size_t n) { return owners.saves->best_times_store->table(n); }

void set_new_best(Owners& owners, bool on) {
    // Writes 0 as well as 1, so a result that is not a new best also removes the flag of an
    // earlier one.
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.best_time_beaten = on ? 1 : 0; });
}

Result<std::uint32_t> current_player_up_to_3(Owners& owners) {
    const std::uint32_t cur = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // The number goes on to index the player records, so 4 and above are refused here rather than
    // at each use.
    if (cur > 3) return Error::bad_input(std::string(current_player_past_three));
    return cur;
}

// The step on the ten rows of block `block` of a table under its lock; `past` when the table
// holds fewer blocks.
template <typename Step>
Status with_arcade_block(Owners& owners, std::size_t table, std::uint32_t block, std::string_view past, Step&& step) {
    // The step receives the whole table plus `first`, the index of the block's first row, so with
    // ten rows a block, block 3 covers rows 30 to 39. Steps must add `first` to each row number,
    // or they would touch block 0.
    return saves::with_row_block(arcade_table(owners, table), block, past, std::forward<Step>(step));
}

Result<std::uint32_t> current_course(Owners& owners) {
    // Level and stage are not checked here; arcade_course refuses them if they are out of range.
    const ArcadePlace at = arcade_place(owners);
    return arcade_course(owners, at.level, at.stage);
}

Result<std::uint32_t> current_level(Owners& owners) {
    const std::uint32_t level = arcade_place(owners).level;
    // The score table is indexed by the level as it stands, so level 5 is block 5 there, although
    // arcade_course reads stage table 0 for the same level.
    if (level > 5) return Error::bad_input(std::string(level_past_five));
    return level;
}

std::int32_t word_at(std::span<const std::uint8_t> row, std::size_t at) {
    std::int32_t value = 0;
    // Copying the bytes avoids an unaligned or wrongly typed read from the byte row. Nothing
    // checks the bounds, so the caller must keep `at` + 4 within the row.
    std::memcpy(&value, row.data() + at, 4);
    return value;
}
void put_word_at(std::span<std::uint8_t> row, std::size_t at, std::int32_t value) { std::memcpy(row.data() + at, &value, 4); }

}  // namespace

Result<std::uint32_t> arcade_course(Owners& owners, std::uint32_t level, std::uint32_t stage) {
    // This check must come before the subtraction below: the level is unsigned, so 5 - 6 would
    // wrap to a huge table number.
    if (level > 5 || stage > 6) return Error::bad_input(std::string(level_or_stage_past));
    // The tables run opposite to the levels: level 0, stage 2 gives table 5, record 2, and level
    // 4, stage 2 gives table 1, record 2.
    const records::StageTableRef ref{1, 5 - level, static_cast<std::int32_t>(stage)};
    return static_cast<std::uint32_t>(ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<std::int32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(store, ref));
            return records::stages_store::field_i32(record, records::record_field::event_slot);
        })));
}

ArcadeRaceResult arcade_race_result(Owners& owners) {
    // One read handle covers both words, so place and time bonus come from the same state of the
    // race.
    const auto state = owners.session->race.state.read();
    return {state->i32(race::state_cell::arcade_start), state->i32(race::state_cell::car1_word_mode2)};
}

Status arcade_course_best_to_race(Owners& owners) {
    namespace bt = saves::best_time_row;
    const std::uint32_t course = ZELK_TRY(current_course(owners));
    // The values are gathered in a local first. The table's lock is released before the race's
    // words are opened for writing, and a failed lookup leaves those words untouched.
    race::ArcadeRaceWords best;
    ZELK_TRY(with_arcade_block(owners, course_best_times_table, course, course_past_best_times,
                               [&](saves::TableRecords& rows, std::size_t first) {
                                   const auto row = rows.record(first);
                                   best.best_time = word_at(row, bt::time.at);
                                   best.best_after_total = static_cast<std::uint32_t>(word_at(row, bt::after_total.at));
                                   best.best_car = static_cast<std::uint32_t>(word_at(row, bt::car_number.at));
                                   std::copy_n(row.begin() + bt::name.at, bt::name.length, best.best_name.begin());
                                   // The + 4 skips the first word of the pair, so only the bytes
                                   // after it reach the race as the figure.
                                   std::copy_n(row.begin() + bt::extra_pair.at + 4, best.best_figure.size(),
                                               best.best_figure.begin());
                               }));
    // Fields are assigned one by one instead of copying the whole struct, so only these five
    // change in the race's words.
    auto words = owners.session->race.arcade.write();
    words->best_time = best.best_time;
    words->best_after_total = best.best_after_total;
    words->best_car = best.best_car;
    words->best_name = best.best_name;
    words->best_figure = best.best_figure;
    return ok();
}

// Run this once per stage: each call adds the stage's score to the running total again, and
// nothing here detects a repeat.
void score_stage(Owners& owners) {
    const std::int32_t figure = players_store::record(owners, 0).i32(player_field::figure);
    // The field the race just run was started with: its set-up's computer car count.
    const std::int32_t field = owners.session->race.setup.read()->i32(race::setup_cell::arcade_car_count);
    auto results = owners.screens->results_store.write();
    PlayerResult& r = results->players[0];
    namespace rw = result_word;
    // With a field of 9, first place earns (9 - 1) * 1000 + 1000 = 9000, ninth earns 1000 and
    // tenth earns 0. Each place lost costs 1000.
    r[rw::position_points] = (field - r[rw::place]) * 1000 + 1000;
    r[rw::figure] = figure;
    r[rw::stage_score] = r[rw::time_bonus] + figure + r[rw::position_points];
    // The old total must be saved before the addition. With a total of 20000 and a stage score of
    // 12000, total_before becomes 20000 and total_after 32000; in the other order both would read
    // 32000.
    r[rw::total_before] = r[rw::total_after];
    r[rw::total_after] += r[rw::stage_score];
}

Status check_arcade_best_time(Owners& owners) {
    const std::uint32_t course = ZELK_TRY(current_course(owners));
    std::int32_t last = 0;
    ZELK_TRY(with_arcade_block(owners, course_best_times_table, course, course_past_best_times,
                               [&](saves::TableRecords& rows, std::size_t first) {
                                   // The tenth row is the slowest of an ordered block, so
                                   // comparing with it alone tells whether a time earns a place.
                                   last = saves::best_time_row::time_of(rows.record(first + 9));
                               }));
    const std::uint32_t cur = ZELK_TRY(current_player_up_to_3(owners));
    // A tie counts as new: a last time of 5000 and a player's time of 5000 set the flag. Any
    // failure above returns earlier and leaves the flag as it was.
    set_new_best(owners, last >= players_store::record(owners, cur).i32(player_field::time));
    return ok();
}

Status clear_course_marks(Owners& owners) {
    const std::uint32_t course = ZELK_TRY(current_course(owners));
    return with_arcade_block(owners, course_best_times_table, course, course_past_best_times,
                             [](saves::TableRecords& rows, std::size_t first) {
                                 for (std::size_t n = 0; n < 10; ++n) saves::best_time_row::set_new_mark(rows.record(first + n), 0);
                             });
}

Status arcade_enter_best_time(Owners& owners) {
    const std::uint32_t course = ZELK_TRY(current_course(owners));
    const cheats_store::TimeRecord record = ZELK_TRY(cheats_store::current_player_record(owners, static_cast<std::uint8_t>(course)));
    // The row is complete before the table is locked, so a player record that can't be read stops
    // the entry with the table unchanged.
    const saves::best_time_row::NewRow row = best_time_row_of(record);
    NameStore& names = owners.players->names;
    // The ordering pass works on a copy of the names store's last name, which is written back
    // after the table's lock is released. Without the write-back, the store would keep the name
    // from before this pass.
    saves::rankings::SwapName swap = system::owner::read(names.last, [](const Image<32>& last) { return last; });
    ZELK_TRY(with_arcade_block(owners, course_best_times_table, course, course_past_best_times,
                               [&](saves::TableRecords& rows, std::size_t first) {
                                   // `first` is a row index but this call takes a block number,
                                   // hence the division: row 30 with ten rows a block gives block
                                   // 3.
                                   saves::best_time_row::put_over_last(rows, first / saves::rows_per_block, row);
                                   saves::rankings::bubble_row_up(rows, first, saves::rankings::event_fields,
                                                                  saves::rankings::before, swap);
                               }));
    system::owner::write(names.last, [&](Image<32>& last) { last = swap; });
    return ok();
}

Status check_arcade_best_score(Owners& owners) {
    const std::uint32_t level = ZELK_TRY(current_level(owners));
    std::int32_t last = 0;
    ZELK_TRY(with_arcade_block(owners, level_best_scores_table, level, level_past_five,
                               [&](saves::TableRecords& rows, std::size_t first) {
                                   last = word_at(rows.record(first + 9), level_score_row::score);
                               }));
    const std::int32_t total = owners.screens->results_store.read()->players[0][result_word::total_after];
    // Scores compare the opposite way to times: higher is better, so a total equal to or above the
    // tenth row sets the flag.
    set_new_best(owners, total >= last);
    return ok();
}

// Run this before a new score is entered, not after: the entry sets its own row's mark to 1, and
// clearing afterwards would wipe it.
Status clear_level_marks(Owners& owners) {
    const std::uint32_t level = ZELK_TRY(current_level(owners));
    return with_arcade_block(owners, level_best_scores_table, level, level_past_five,
                             [](saves::TableRecords& rows, std::size_t first) {
                                 for (std::size_t n = 0; n < 10; ++n) put_word_at(rows.record(first + n), level_score_row::new_mark, 0);
                             });
}

Status arcade_enter_best_score(Owners& owners) {
    namespace ls = level_score_row;
    const std::uint32_t level = ZELK_TRY(current_level(owners));
    const std::uint32_t cur = ZELK_TRY(current_player_up_to_3(owners));
    const PlayerRecord player = players_store::record(owners, cur);
    const std::uint32_t slot = player.u32(player_field::name_slot);
    const names_store::NameEntry name = ZELK_TRY(names_store::slot_name(owners.players->names, slot));
    // Player 1's total comes from result record 1; players 0, 2 and 3 take theirs from record 0.
    const std::int32_t total = owners.screens->results_store.read()->players[cur == 1 ? 1 : 0][result_word::total_after];
    NameStore& names = owners.players->names;
    saves::rankings::SwapName swap = system::owner::read(names.last, [](const Image<32>& last) { return last; });
    ZELK_TRY(with_arcade_block(owners, level_best_scores_table, level, level_past_five,
                               [&](saves::TableRecords& rows, std::size_t first) {
                                   const std::size_t last = first + 9;
                                   const auto row = rows.record(last);
                                   put_word_at(row, ls::score, total);
                                   put_word_at(row, ls::nationality, player.i32(player_field::nationality));
                                   put_word_at(row, ls::car_number, player.i32(player_field::car_number));
                                   // The name fills bytes 32 to 63 of the row and the mark follows
                                   // at 64, so a longer copy would run into the mark.
                                   for (std::size_t k = 0; k < 32; ++k) row[ls::name + k] = name.u8(k);
                                   put_word_at(row, ls::new_mark, 1);
                                   // Name slots count from 1 and the reference from 0: slot 3 is
                                   // stored as index 2, with an address 64 bytes past the start of
                                   // the names.
                                   if (last < rows.refs.size())
                                       rows.refs[last] = saves::PlayerNameRef{0, static_cast<std::uint8_t>(slot - 1),
                                                                              saves::names_address + 32 * (slot - 1)};
                                   // bubble_entry_up takes no starting row, so the level's ten
                                   // rows are lifted into a small table of their own. Passing the
                                   // full table would let a row move across levels.
                                   saves::TableRecords block;
                                   block.record_size = rows.record_size;
                                   block.count = 10;
                                   // Takes one run of bytes from the start of the first row to the
                                   // end of the tenth, which relies on the rows lying back to
                                   // back: 10 rows of 80 bytes make 800.
                                   block.carried.assign(rows.record(first).begin(), rows.record(last).end());
                                   block.refs.assign(rows.refs.begin() + static_cast<std::ptrdiff_t>(first),
                                                     rows.refs.begin() + static_cast<std::ptrdiff_t>(last + 1));
                                   saves::rankings::bubble_entry_up(block, swap);
                                   // Rows and name references are parallel arrays, so both go back
                                   // to the same positions; restoring just one would pair rows
                                   // with other players' names.
                                   std::copy(block.carried.begin(), block.carried.end(), rows.record(first).begin());
                                   std::copy(block.refs.begin(), block.refs.end(),
                                             rows.refs.begin() + static_cast<std::ptrdiff_t>(first));
                               }));
    system::owner::write(names.last, [&](Image<32>& last) { last = swap; });
    return ok();
}

}  // namespace zelk::menu::event_flow
