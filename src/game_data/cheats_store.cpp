/*
 * Keeps a word of cheat bits in the players owner and carries out what the bits ask for. A typed
 * code goes through enter_cheat, which sets its bit and at once calls apply_cheats; that call
 * writes back the bits that remain, so later readers of cheat_bits see the word after the cheats
 * have acted. The rest turns the current player's time into a record: record_stage_time reads the
 * row's place, current_player_record gathers the player's fields, time_code seals the time, and
 * the caller's insertion stores the result.
 */
#include "game_data/cheats_store.hpp"

#include <algorithm>
#include <cstring>

#include "game_data/players_store.hpp"
#include "logfile/game_log.hpp"
#include "owners/access.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/saves/cheat_cars.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::cheats_store {

namespace {
// Counted in 32-bit words: time_code multiplies it by 4, which gives byte 5016 of the store.
constexpr std::size_t patch_damages_word = 1254;  // the blocks store's word that marks a patched time
}  // namespace

Result<bool> enter_cheat(Owners& owners, std::span<const std::uint8_t> list, std::string_view typed,
                         const cheats::CharTable& table, const std::function<void()>& menu_sound) {
    const std::optional<std::uint8_t> bit = ZELK_TRY(cheats::find_cheat(list, typed, table));
    if (!bit) return false;
    // The bit is or-ed in, so earlier bits stay and entering a code twice is the same as once; bit
    // 5 adds 0x20. The borrow must end here, because apply_cheats borrows the same word again.
    system::owner::write(owners.players->cheats, [&](CheatWords& words) { words.bits |= 1u << *bit; });
    // The sound is optional, and calling an empty std::function would throw. It comes before the
    // cheats are applied, so it is heard even when applying them fails.
    if (menu_sound) menu_sound();
    ZELK_TRY(apply_cheats(owners));
    return true;
}

Status check_cheat_name(Owners& owners, const std::function<void()>& menu_sound) {
    constexpr std::uint32_t fourth_player = 3;
    constexpr strings::TextId default_fourth_name = 399;
    const std::uint32_t slot = players_store::record(owners, fourth_player).u32(player_field::name_slot);
    // Slots count from 1, so this must come before the subtraction below: slot 0 would wrap round
    // to a huge offset.
    if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    NameStore& names = owners.players->names;
    const std::size_t start = std::size_t{slot - 1} * names_store::name_size;
    std::string typed;
    for (std::size_t at = start;; ++at) {
        if (at == names_store::length()) return Error::bad_input("a text without its end in its block");
        const std::uint8_t byte = names_store::byte_at(names, at);
        if (byte == 0) break;
        typed.push_back(static_cast<char>(byte));
    }
    // The list is compared with the turned letters: a typed A is looked up as N. A failure in here
    // leaves the typed name in place, since the default name is written only after a match.
    const bool matched = ZELK_TRY(enter_cheat(owners, cheats::game_cheat_list(), cheats::turned_13(typed),
                                              cheats::case_folding_table(), menu_sound));
    if (!matched) return ok();
    std::string name;
    ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, name,
                                        default_fourth_name));
    // The loop above finds a name's end by its zero byte, and a std::string's own terminator is
    // not part of its size, so the zero has to be added as a character of the name.
    name.push_back('\0');
    return names_store::write_names(names, start, name, "the fourth player's name");
}

Status apply_cheats(Owners& owners) {
    PlayersOwner& players = *owners.players;
    const cheats::AppliedCheats applied = ZELK_TRY(cheats::apply_cheats(*players.car_lists, cheat_bits(owners)));
    // The car cheats' bits come back cleared; without this write the next call would find them
    // still asked for. If the core function fails, this is not reached and the bits stay as they
    // were.
    system::owner::write(players.cheats, [&](CheatWords& words) { words.bits = applied.bits; });
    if (applied.turn_switch_on) race::owner_shared::cheat_switch.set(*owners.session, 1);
    for (const std::string_view text : applied.log_texts) logfile::write_line(text, true, 1);
    return ok();
}

std::uint32_t cheat_bits(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& words) { return words.bits; });
}

std::uint32_t start_word(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& words) { return words.start_word; });
}

void set_start_word(Owners& owners, std::uint32_t value) {
    system::owner::write(owners.players->cheats, [value](CheatWords& words) { words.start_word = value; });
}

void keep_shown_car(Owners& owners) {
    // The index is copied out first, so the two stores are borrowed one after the other. There is
    // one place to keep it: a second keep before the restore overwrites the first.
    const std::uint32_t shown =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.shown_car; });
    system::owner::write(owners.players->cheats, [shown](CheatWords& words) { words.kept_shown_car = shown; });
}

void restore_shown_car(Owners& owners) {
    const std::uint32_t kept =
        system::owner::read(owners.players->cheats, [](const CheatWords& words) { return words.kept_shown_car; });
    system::owner::write(owners.screens->events, [kept](EventStore& e) {
        e.shown_car = kept;
        e.carousel.turn_offset = 0;
    });
}

bool pending(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& words) { return words.pending != 0; });
}

void set_pending(Owners& owners, bool on) {
    system::owner::write(owners.players->cheats, [on](CheatWords& words) { words.pending = on ? 1 : 0; });
}

std::uint32_t loop_mode_value(Owners& owners, std::uint8_t mode_byte) {
    return cheats::loop_mode_value(cheat_bits(owners), mode_byte);
}

Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place) {
    return time_code(owners, place, race::owner_replay::time_code_key(*owners.session));
}

Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place, std::uint64_t key) {
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // The index is unsigned, so one test covers both a number past the four players and a large
    // value that stands for no player.
    if (current > 3) return Error::bad_input("a current player past 3 or missing");
    const PlayerRecord record = players_store::record(owners, current);
    const std::uint32_t patch = race::blocks_store::blocks_store_ref(*owners.session)->u32(patch_damages_word * 4);
    const std::uint32_t course = owners.session->race.state.read()->u32(race::state_cell::track);
    // The car number and the course are sealed as one byte each: 33 stays 33, while 261 would
    // become 5.
    const cheats::TimeCodeFields fields{
        cheats::time_word(record.u32(player_field::time), cheat_bits(owners), patch),
        static_cast<std::uint8_t>(record.u32(player_field::car_number)), static_cast<std::uint8_t>(course), place};
    return cheats::time_code(fields, key);
}

Result<TimeRecord> current_player_record(Owners& owners, std::uint8_t place) {
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (current > 3) return Error::bad_input("a current player past the four");
    const PlayerRecord player = players_store::record(owners, current);
    const std::uint32_t slot = player.u32(player_field::name_slot);
    if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    TimeRecord record;
    // time_code looks the current player up again, so he must not change during this call, or the
    // code would seal another player's time.
    record.time_code = ZELK_TRY(time_code(owners, place));
    record.cheat_bits = cheat_bits(owners);
    record.name_index = slot - 1;
    record.time = player.u32(player_field::time);
    record.player_number = current + 1;
    record.player_class = player.u32(player_field::player_class);
    record.nationality = player.u32(player_field::nationality);
    record.car_number = player.u32(player_field::car_number);
    record.entry = player.u32(player_field::entry);
    record.name = names_store::name_entry(owners.players->names, slot - 1);
    return record;
}

Status record_stage_time(Owners& owners, const records::StageTableRef& table, std::uint32_t row,
                         const RecordInsertion& insert) {
    records::StageTableRef at = table;
    // A plain cast would turn row 0xFFFFFFFF into record -1; held at the largest signed value it
    // stays a number past the table's end. Only the copy is changed, and the insertion gets the
    // caller's reference and row.
    at.record = static_cast<std::int32_t>(std::min<std::uint32_t>(row, 0x7FFFFFFF));
    // The borrow of the stage tables ends with this read, so the insertion below can borrow them
    // itself.
    const std::int32_t place = ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<std::int32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(store, at));
            return records::stages_store::field_i32(record, records::record_field::event_slot);
        }));
    const TimeRecord record = ZELK_TRY(current_player_record(owners, static_cast<std::uint8_t>(place)));
    return insert(table, row, record);
}

}  // namespace zelk::cheats_store
