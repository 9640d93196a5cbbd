/*
 * Assembles a saved game in one shared buffer and writes it to a slot's file. A save runs from
 * write_savegame_slot through save_slot, which takes the slot's name from the name table and the
 * local time as the stamp, into build_savegame and then write_save_buffer. The event's words
 * arrive as a SaveHead, either filled by head_from_menus or handed in by the caller.
 * build_savegame also changes the live player records, because the saved cars are packed from
 * them.
 */
#include "saves/saved_games.hpp"

#include <fmt/format.h>

#include "files/open/open_files.hpp"
#include "files/open/replace_file.hpp"
#include "game_data/drivers_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "fatal/local_time.hpp"
#include "fatal/refuse.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/menu/player.hpp"
#include "zelk/core/saves/typed_table.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

namespace {

// Indexed by GameMode::choice 0..13. The numbers are all different, so game_mode_of finds at most
// one choice for a stored number.
constexpr std::array<std::uint32_t, 14> stored_numbers{24, 5, 8, 20, 4, 21, 22, 23, 9, 10, 11, 12, 13, 29};

Status check(std::size_t at, std::size_t length, std::string_view what) {
    return plain_buffer::check_32768(at, length, what);
}

}  // namespace

std::uint32_t stored_game_mode(GameMode mode) {
    // Choice 2 is stored as 8; choice 14 is past the table, so its own number is stored.
    return mode.choice < stored_numbers.size() ? stored_numbers[mode.choice] : mode.number;
}

GameMode game_mode_of(std::uint32_t stored) {
    for (std::uint32_t choice = 0; choice < stored_numbers.size(); ++choice)
        if (stored_numbers[choice] == stored) return {choice, 0};
    // A number outside the table is kept whole under choice 14, so a stored 7 comes back as {14,
    // 7} and is stored as 7 again.
    return {14, stored};
}

SaveHead head_from_menus(Owners& owners) {
    menu::MenuOwner& menu = *owners.screens;
    SaveHead head;
    system::owner::read(menu.events, [&](const EventStore& e) {
        head.players = e.player_count;
        // The championship's place: the record and the section its flow stands at.
        head.first = e.champ.record;
        head.second = e.section;
        head.game_mode = {e.event_kind, e.kind_word};
    });
    {
        // The block ends the read of the flow store before the next stores are read.
        const auto flow = menu.flow_store.read();
        head.stage = flow->championship_progress[0];
        head.word_20 = flow->colour_a;
        head.word_628 = flow->colour_b;
    }
    head.event_mode = menu.champ_store.read()->event_mode;
    head.class_mode = menu.state_store.read()->class_mode;
    return head;
}

Status build_savegame(Owners& owners, const SaveHead& head, const NameRecord& name, std::uint32_t stamp) {
    // All four name slots are checked before the first write, so a refusal here leaves both the
    // buffer and the player records as they were.
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t entry = players_store::record(owners, n).u32(player_field::name_slot);
        if (entry < 1 || entry > 4)
            return Error::bad_input("a car has no pointer at +0x18: the original reads through null");
    }
    InlineSection<SaveBuffer>& buffer = owners.saves->slots.savegame_block;
    // The order is the file's layout: players at 48, stage 52, first 56, second 60, game mode 64,
    // event mode 68 and class mode 72. The last word ends at 76, where the players begin, so a
    // word added here would run into them.
    const std::uint32_t words[] = {head.players,  head.stage, head.first, head.second, stored_game_mode(head.game_mode),
                                   head.event_mode, head.class_mode};
    for (std::size_t k = 0; k < 7; ++k) {
        ZELK_TRY(check(48 + 4 * k, 4, "the savegame's head"));
        buffer.write()->set_u32(48 + 4 * k, words[k]);
    }
    // These two words reach the file only inside player 1's record, so they must be set before the
    // loop below packs it.
    system::owner::write(owners.players->players[0], [&](PlayerRecord& r) {
        r.set_u32(20, head.word_20);
        r.set_u32(628, head.word_628);
    });
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t entry = players_store::record(owners, n).u32(player_field::name_slot);
        if (entry < 1 || entry > 4) return Error::bad_input("a player without a name");
        // Name slots count from 1 and name entries from 0, so slot 1 takes entry 0.
        const names_store::NameEntry player_name = names_store::name_entry(owners.players->names, entry - 1);
        // The name is copied into the live record first, because the packing below reads that
        // record again.
        system::owner::write(owners.players->players[n],
                             [&](PlayerRecord& r) { r.put_bytes(player_field::name_copy, player_name.all()); });
        // The record goes in as the game's memory holds it: its name slot as the name's address.
        const menu::player::PlayerBytes packed = menu::player::player_record_for_game(players_store::record(owners, n));
        // Between 76 and the drivers at 2684 lie 2608 bytes, which is 652 for each of the four
        // players.
        const std::size_t at = saved_players_at + n * owners::player_record_size;
        ZELK_TRY(check(at, owners::player_record_size, "a saved car"));
        buffer.write()->put_bytes(at, packed);
    }
    const Bytes drivers = drivers_store::to_saved(owners);
    if (drivers.size() > savegame_size - saved_drivers_at) panic("saved drivers longer than their place");
    ZELK_TRY(check(saved_drivers_at, drivers.size(), "the saved drivers"));
    buffer.write()->put_bytes(saved_drivers_at, drivers);

    // The head goes in after the steps that can fail, so an early return leaves the buffer's first
    // 48 bytes as they were. Bytes past the drivers are not set here and keep what the buffer
    // held.
    auto image = buffer.write();
    image->put_text(0, "Q7SG");
    image->set_u32(4, 0);
    image->set_u32(8, savegame_version);
    image->set_u32(12, stamp);
    image->put_bytes(16, name);
    return ok();
}

Result<bool> write_save_buffer(Owners& owners, std::string_view path) {
    // Works on a copy, so the buffer is not held while the file is written.
    const SaveBuffer bytes = *owners.saves->slots.savegame_block.read();
    const std::string temporary = files::temporary_of(path);
    const files::SaveResult saved = ZELK_TRY(files::save_from(temporary, bytes.all()));
    // The tests run left to right: the temporary replaces the old file only after it was opened,
    // completed and counted at full size.
    if (saved.opened && saved.complete && saved.count == savegame_size && files::put_in_place(temporary, path).ok())
        return true;
    // Also reached when the temporary was whole but could not be put in place.
    files::drop_temporary(temporary);
    return false;
}

// The slot's row must already hold the new name when this is called; kept_name is what the row
// goes back to if the file is not written. That case still returns ok, so the status alone does
// not tell the caller that a file exists.
Status save_slot(Owners& owners, std::uint32_t slot, const SaveHead& head, std::span<const std::uint8_t> kept_name) {
    if (slot >= 100) return Error::bad_input("slot past the name list");
    PlainBuffer<3520>& names = owners.saves->slots.savegame_names;
    ZELK_TRY(plain_buffer::check_range(3520, std::size_t{slot} * 32, 32, "a savegame slot's name"));
    NameRecord name{};
    {
        // The block ends the read of the name table before the write to it further down.
        auto table = names.read();
        std::copy_n(table->data() + std::size_t{slot} * 32, 32, name.begin());
    }
    const std::uint32_t stamp = os::packed(os::local_time());
    ZELK_TRY(build_savegame(owners, head, name, stamp));
    const std::string path = ZELK_TRY(files::paths::slot_path("savedata\\savegame\\svgame00", slot));
    if (ZELK_TRY(write_save_buffer(owners, path))) return ok();
    logfile::write_program_line(fmt::format("saves: the saved game in slot {} was not written", slot));
    auto table = names.write();
    // A kept name of 3 bytes fills bytes 0..2 and zeroes 3..30; a longer one is cut at 31, which
    // leaves byte 31 for the closing zero.
    for (std::size_t k = 0; k < 31; ++k) table->set_u8(std::size_t{slot} * 32 + k, k < kept_name.size() ? kept_name[k] : 0);
    table->set_u8(std::size_t{slot} * 32 + 31, 0);
    return ok();
}

void write_savegame_slot(Owners& owners, std::uint32_t slot, const SaveHead& head,
                         std::span<const std::uint8_t> kept_name) {
    Status saved = save_slot(owners, slot, head, kept_name);
    if (saved.ok()) return;
    logfile::write_program_line(fmt::format("saves::write_savegame_slot: slot {}", slot));
    fatal::treat_error("saves::write_savegame_slot", saved.error());
    // Reached only if treat_error returns, so a failed save never goes back to the caller as if it
    // had worked.
    panic("saves::write_savegame_slot): a fatal error came back from its report");
}

void write_savegame_slot(Owners& owners, std::uint32_t slot, std::span<const std::uint8_t> kept_name) {
    write_savegame_slot(owners, slot, head_from_menus(owners), kept_name);
}

}  // namespace zelk::saves
