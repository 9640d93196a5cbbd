/*
 * Takes a saved game from the save buffer into the menu's stores and runs its event on from there.
 * The action works out the slot, takes a snapshot of the players and hands over to the loader,
 * which decodes the head words first, then the four player records and then the drivers. The
 * loader's outcome tells the action how to move the event's place on before the championship flow
 * is resumed. Stores are written as decoding goes along, so a late failure finds the earlier ones
 * already changed; the snapshot brings back the players.
 */
#include "menu/actions/load_savegame.hpp"

#include <array>

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "game_data/drivers_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/controllers.hpp"
#include "game_data/players_store.hpp"
#include "menu/actions/loop_actions.hpp"
#include "menu/flow/championship.hpp"
#include "menu/screen/screen_world.hpp"
#include "game_data/event_store.hpp"
#include "owners/access.hpp"
#include "saves/damaged_notice.hpp"
#include "saves/saved_games.hpp"
#include "saves/slot_names.hpp"
#include "strings/language_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::pages {
namespace {

constexpr std::string_view no_name_pointer = "a car has no pointer at +0x18: the original reads through null";
constexpr std::string_view corrupt = "the saved game is corrupt";
constexpr std::string_view head_label = "the savegame's head";

Result<std::uint32_t> head_word(const saves::SaveBuffer& buffer, std::size_t word) {
    // The head words start at byte 48: word 0 lies at 48 and word 6 at 72. The range check must
    // come before the read.
    const std::size_t at = 48 + 4 * word;
    ZELK_TRY(plain_buffer::check_32768(at, 4, head_label));
    return buffer.u32(at);
}

Status check_name_slots(Owners& owners) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t slot = players_store::record(owners, n).u32(player_field::name_slot);
        // Slots count from 1, and later code subtracts 1 to find the name, so a 0 would wrap to a
        // huge offset.
        if (slot < 1 || slot > 4) return Error::bad_input(std::string(no_name_pointer));
    }
    return ok();
}

}  // namespace

void report_damaged(std::uint32_t slot, std::string_view reason, std::string_view kept_as) {
    // The log line takes the slot as counted from 0; the notice takes its text from
    // slot_number_text.
    logfile::write_program_line(fmt::format("saves::load_savegame: slot {} is damaged: {}", slot, reason));
    std::string text =
        language::added_text_with(saves::damaged_savegame_text, saves::auto_slots::slot_number_text(slot));
    if (!kept_as.empty()) text += " " + language::added_text_with(saves::damaged_kept_text, kept_as);
    error_dialog::show_notice(text);
}

Result<LoadOutcome> load_savegame(Owners& owners) {
    MenuOwner& menu = *owners.screens;
    // Checked before any store is written, so a player without a valid name slot ends the load
    // with nothing changed.
    ZELK_TRY(check_name_slots(owners));
    InlineSection<saves::SaveBuffer>& block = owners.saves->slots.savegame_block;
    {
        // A copy of the whole block, limited to this scope. The block may be written further down,
        // and the players are then read from a second, newer copy.
        const saves::SaveBuffer buffer = *block.read();
        std::array<std::uint32_t, 7> words{};
        // All seven words are read before the first store is touched, so a failed read changes
        // nothing.
        for (std::size_t k = 0; k < words.size(); ++k) words[k] = ZELK_TRY(head_word(buffer, k));
        // The player count is one of the fields the players' tables are indexed by.
        if (words[0] < 1 || words[0] > 4) return LoadOutcome::Corrupt;
        system::owner::write(menu.events, [&](EventStore& e) {
            e.player_count = words[0];
            // The championship's place: the record its flow stands at, in the section.
            e.champ.record = words[2];
            e.section = words[3];
            e.kind_word = words[4];
            // The stored code's game mode, as the saving's stored_game_mode wrote it.
            e.event_kind = saves::game_mode_of(words[4]).choice;
        });
        menu.flow_store.write()->championship_progress[0] = words[1];
        // Compared as a full word before it is narrowed to a byte: 258 would otherwise pass as 2.
        // The action treats this error like a Corrupt outcome, and by now the event store and the
        // championship progress already hold the new values.
        if (words[5] != 2 && words[5] != 3 && words[5] != 19)
            return Error::bad_input("an event mode that is none of the known ones");
        menu.champ_store.write()->event_mode = static_cast<std::uint8_t>(words[5]);
        if (words[6] != 1 && words[6] != 2) return Error::bad_input("a class mode that is none of the known ones");
        menu.state_store.write()->class_mode = static_cast<std::uint8_t>(words[6]);
    }
    if (owners.saves->use_save_game_keys == 0) {
        // The block itself is handed over for writing, so this has to run before the copy that the
        // player records are taken from.
        auto buffer = block.write();
        ZELK_TRY(players_store::keep_machine_settings(owners, std::span<std::uint8_t>(buffer->data(), saves::savegame_size)));
    }
    // The players' controller choices brought up to date with the connected controllers.
    if (owners.input) players_store::rebind_controllers(owners, *owners.input);
    const saves::SaveBuffer buffer = *block.read();
    // All four records are collected and range-checked here before any player is replaced. A bad
    // fourth record therefore leaves the first three players as they were.
    std::array<PlayerRecord, 4> loaded;
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::size_t at = saves::saved_players_at + n * owners::player_record_size;
        ZELK_TRY(plain_buffer::check_32768(at, owners::player_record_size, "a saved car"));
        loaded[n].put_bytes(0, std::span<const std::uint8_t>(buffer.data() + at, owners::player_record_size));
        if (!players_store::record_in_ranges(loaded[n])) return LoadOutcome::Corrupt;
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The slot comes from the live player, not from the saved record, and is put into the
        // loaded record before that replaces the live one. The player keeps his own slot, and the
        // saved name is written into it.
        const std::uint32_t slot = players_store::record(owners, n).u32(player_field::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
        loaded[n].set_u32(player_field::name_slot, slot);
        players_store::set_record(owners, n, loaded[n]);
        // The name list holds 32 bytes for each slot: slot 3 is written at (3 - 1) * 32 = 64.
        ZELK_TRY(names_store::write_names(owners.players->names, std::size_t{slot - 1} * 32,
                                          std::span<const std::uint8_t>(loaded[n].data() + player_field::name_copy, 32),
                                          "a saved car's name"));
    }
    const std::size_t drivers_length = owners::driver_count * driver_record_size;
    // The players and names are already replaced at this point. An error from here on relies on
    // the caller's snapshot to bring them back.
    ZELK_TRY(plain_buffer::check_32768(saves::saved_drivers_at, drivers_length, "the saved drivers"));
    ZELK_TRY(drivers_store::from_saved(owners, std::span<const std::uint8_t>(buffer.data() + saves::saved_drivers_at, drivers_length)));
    {
        auto flow = menu.flow_store.write();
        // Both colours are taken from the first player's record, whatever the player count.
        flow->colour_a = loaded[0].u32(20);
        flow->colour_b = loaded[0].u32(628);
    }
    // Taken out as a pair of values, so the event store is no longer being read when the stage
    // tables are.
    const auto [section, record] =
        system::owner::read(menu.events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    const std::int32_t kind = ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& s) {
        return event_store::current_record(s, section, static_cast<std::int32_t>(record));
    }));
    // The kind of the record the save stands at decides the outcome: 0 and 1 go on in the same
    // section, 4 and 5 in the next, 3 has nothing left, and any other value, 2 included, counts as
    // corrupt.
    switch (kind) {
    case 0:
    case 1: return LoadOutcome::SameSection;
    case 3: return LoadOutcome::NothingToContinue;
    case 4:
    case 5: return LoadOutcome::NextSection;
    default: return LoadOutcome::Corrupt;
    }
}

Status load_saved_game_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    Owners& owners = screen.owners;
    MenuOwner& menu = screen.menu;
    const players_store::PlayersSnapshot kept = players_store::snapshot(owners);
    // The destructor puts the players back on every return below, errors included. It refers to
    // the snapshot, which is declared before it and so outlives it.
    struct PutBack {
        Owners& owners;
        const players_store::PlayersSnapshot& kept;
        ~PutBack() { players_store::restore(owners, kept); }
    } put_back{owners, kept};

    // Ten slots to a page, with the highlighted value counted from 1: page 2, value 3 gives 20 + 3
    // - 1 = 22. Value 0 on page 0 wraps to 4294967295 and is refused by the check below.
    const std::uint32_t slot = 10 * menu.pages_store.read()->pages[page_word::savegame] +
                               menu.loop_store.read()->current_value - 1;
    if (slot > 109) return Error::bad_input("slot past the name list");
    ZELK_TRY(check_name_slots(owners));
    const std::uint32_t players = system::owner::read(menu.events, [](const EventStore& e) { return e.player_count; });
    if (players < 1 || players > 4) return Error::bad_input("a player count of 0 or past 4");
    // Written before the slot is looked up, so these values stay even when the action turns back
    // at once.
    system::owner::write(menu.events, [](EventStore& e) {
        e.flag_14 = 1;
        e.stage_count = 0;
    });
    menu.champ_store.write()->given_up = 0;

    // A slot in any state but Named is answered with a sound and a step back, not with an error.
    if (ZELK_TRY(saves::savegame_slot_name(owners.saves->slots, slot)) != saves::SlotState::Named) {
        screen_world().play_menu_sound(owners, 8);
        return go_back(screen, action, 0);
    }
    const auto damaged = [&](std::string_view reason) {
        // Restored here as well as in the destructor, which would only run after the notice has
        // been shown. Both use the same snapshot.
        players_store::restore(owners, kept);
        // Its head read as a saved game's, its body did not: the file is set aside before a save
        // could be written into its slot.
        const auto path = saves::savegame_path(owners.saves->slots, slot);
        // Without a path the kept name is empty, and the notice leaves out its second sentence.
        // The action then ends like a normal step back, so the load's error goes no further.
        report_damaged(slot, reason, path ? saves::set_damaged_aside(*path) : std::string());
        return go_back(screen, action, 0);
    };
    const Result<LoadOutcome> outcome = load_savegame(owners);
    if (!outcome) {
        const Error& error = outcome.error();
        // Only bad input and this one fatal code count as damage to the saved game. Other errors
        // go up to the caller, and the file is not set aside.
        if (error.kind == ErrorKind::BadInput || (error.kind == ErrorKind::Fatal && error.code == 0x80702821u))
            return damaged(error.text);
        return outcome.error();
    }
    // Moves the place on from the saved record: section 1, record 4 becomes section 2, record 0
    // for NextSection, or section 1, record 5 for SameSection.
    switch (*outcome) {
    case LoadOutcome::NextSection:
        system::owner::write(menu.events, [](EventStore& e) {
            e.section += 1;
            e.champ.record = 0;
        });
        break;
    case LoadOutcome::SameSection: system::owner::write(menu.events, [](EventStore& e) { e.champ.record += 1; }); break;
    case LoadOutcome::NothingToContinue: return go_back(screen, action, 0);
    case LoadOutcome::Corrupt: return damaged(corrupt);
    }
    system::owner::write(menu.events, [](EventStore& e) { e.resumed = 1; });
    // Each player's record carries its name again.
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t name_slot = players_store::record(owners, n).u32(player_field::name_slot);
        // Subtracting 1 is within range because the loader checked each slot before storing it in
        // the record.
        const names_store::NameEntry name = names_store::name_entry(owners.players->names, name_slot - 1);
        system::owner::write(owners.players->players[n],
                             [&](PlayerRecord& r) { r.put_bytes(player_field::name_copy, name.all()); });
    }
    // Uses the mode just loaded from the save. The resumed event runs inside the next call, so the
    // former players come back only after it has ended.
    const bool championship = menu.champ_store.read()->event_mode == 19;
    ZELK_TRY(flow::resume_championship(screen, championship));
    return go_back(screen, action, 0);
}

}  // namespace zelk::menu::pages
