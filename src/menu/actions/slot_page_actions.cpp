/*
 * Turns the slot pages, begins the entry of slot names and loads car set-ups. A slot number comes
 * from the page kept in the pages store and the highlighted value in the loop store, which counts
 * from 1, and it is checked against the 100 names before a table is reached. Loading a set-up
 * checks the whole file before it writes anything, then runs each changed service value through
 * the service area's own step. The highlighted value is borrowed for those steps and put back on
 * success and on failure alike.
 */
#include "menu/actions/slot_page_actions.hpp"

#include <array>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "menu/actions/loop_actions.hpp"
#include "menu/names/entry_state.hpp"
#include "menu/names/name_tables.hpp"
#include "game_data/players_store.hpp"
#include "menu/service/service_area.hpp"
#include "owners/access.hpp"
#include "saves/slot_names.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/saves/setup_words.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::pages {
namespace {

// These page numbers follow the ordinary ones: saved games have pages 0 to 9 of ten slots, replays
// pages 0 to 4 of twenty.
constexpr std::uint32_t auto_savegame_page = 10, auto_replay_page = 5;
constexpr strings::TextId auto_replays_caption = 0x21D2;

std::uint32_t& page_of(PagesStore& pages, std::size_t word) {
    return pages.pages[word];
}

// Up: +1 and 0 after the last page; down: -1 and the last before 0.
std::uint32_t turned(std::uint32_t page, std::uint32_t last, bool up) {
    if (up) return page >= last ? 0 : page + 1;
    // The clamp matters when the last page differs between uses: page 10, left from loading,
    // becomes 9 when the last page is 9. Going up from it gives 0.
    return page == 0 ? last : std::min(page, last + 1) - 1;
}

Status turn_page(LoopContext& screen, std::size_t word, std::uint32_t last, bool up) {
    auto pages = screen.menu.pages_store.write();
    std::uint32_t& page = page_of(*pages, word);
    page = turned(page, last, up);
    return ok();
}

Status replay_caption(LoopContext& screen) {
    return replay_page_caption(screen.menu, string_table::TextContext{screen.owners.language->strings});
}

std::uint32_t highlighted(LoopContext& screen) {
    return screen.menu.loop_store.read()->current_value;
}

Status begin_savegame_name(LoopContext& screen) {
    const std::uint32_t page = screen.menu.pages_store.read()->pages[page_word::savegame];
    if (page == auto_savegame_page) return Error::bad_input("a saved game named on the read-only Auto page");
    // Page 3 with value 4 highlighted is slot 33. On page 0 a highlighted 0 wraps to a huge
    // unsigned number, which the range check below refuses.
    const std::uint32_t slot = 10 * page + highlighted(screen) - 1;
    if (slot >= 100) return Error::bad_input("highlighted name past the list");
    return highlighted_slot_name(screen.menu, names::savegame_names(screen.owners), slot);
}

Status begin_replay_name(LoopContext& screen) {
    const std::uint32_t page = screen.menu.pages_store.read()->pages[page_word::replay];
    if (page == auto_replay_page) return Error::bad_input("a replay named on the read-only Auto page");
    // Page 2 with value 5 highlighted is slot 44.
    const std::uint32_t slot = 20 * page + highlighted(screen) - 1;
    if (slot >= 100) return Error::bad_input("highlighted name past the list");
    const names::NameTable table = names::replay_names(screen.owners);
    const std::vector<std::uint8_t> name = ZELK_TRY(table.read(std::size_t{slot} * names::name_room, names::name_room, "a replay slot's name"));
    // The name ends at its first NUL; without one the whole room is logged.
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    logfile::write_line("getrepsaveslotname result=", false, 1);
    logfile::write_line(std::string(name.begin(), end), true, 1);
    return highlighted_slot_name(screen.menu, table, slot);
}

// Empties the slot's name and starts its entry. The old text goes into the entry's record before
// the table is cleared, so it is not lost.
Status begin_setup_name(LoopContext& screen) {
    const std::uint32_t slot =
        setup_slot_of(screen.menu.pages_store.read()->pages[page_word::setup], highlighted(screen));
    if (slot > 99) return Error::bad_input("slot past the name table");
    const names::NameTable table = names::setup_names(screen.owners);
    const std::size_t at = std::size_t{slot} * names::name_room;
    const std::vector<std::uint8_t> old = ZELK_TRY(table.read(at, names::name_text, "a set-up slot's name"));
    // The entry's record keeps the old name, the count of characters typed and the active byte
    // together: the count is the record's length.
    NameEntryState state = read_entry_state(screen.menu);
    std::copy(old.begin(), old.end(), state.saved.begin());
    state.length = 0;
    write_entry_state(screen.menu, state);
    ZELK_TRY(table.write(at, std::vector<std::uint8_t>(names::name_text, 0), "a set-up slot's name"));
    // The entry becomes active after the name has been cleared; if clearing fails, the active byte
    // stays as it was read.
    state.active = 1;
    state.length = 0;
    write_entry_state(screen.menu, state);
    return ok();
}

Status load_setup_slot(LoopContext& screen, const MenuAction& action) {
    const std::uint32_t player =
        system::owner::read(screen.menu.events, [](const EventStore& e) { return e.current_player; });
    const std::uint32_t slot = setup_slot_of(screen.menu.pages_store.read()->pages[page_word::setup], highlighted(screen));
    // A slot without a usable file leaves the page open as it was.
    if (!ZELK_TRY(take_setup_slot(screen.owners, screen.menu, player, slot))) return ok();
    // Reached when the set-up was really taken; errors and unusable slots have already returned.
    return go_back(screen, action, 0);
}

}  // namespace

// Every check comes before the first write, so a false result leaves the service area and the
// player as they were. A refused step comes later: the words already placed and the steps already
// made then stay.
Result<bool> take_setup_slot(Owners& owners, MenuOwner& menu, std::uint32_t player, std::uint32_t slot) {
    namespace sw = saves::setup_words;
    if (player > 3) return Error::bad_input("no current player object: the original writes through null");
    if (slot > 99) return Error::bad_input("slot past the name table");
    if (ZELK_TRY(saves::carsetup_slot_name(owners.saves->slots, slot)) != saves::SlotState::Named) return false;
    // This read names no slot: it relies on the slot-name call just above having put this slot's
    // head there, so the two must stay in this order.
    const Image<saves::setup_head_size> file = *owners.saves->slots.setup_head.read();
    std::array<std::uint32_t, sw::words.size()> words{};
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = file.u32(sw::first_word_at + 4 * k);
    // One word out of range rejects the whole set-up. The log counts slots from 1, so slot 0 is
    // reported as 1.
    if (const std::optional<sw::WordPast> past = sw::first_word_past(words)) {
        logfile::write_program_line(
            fmt::format("menu::pages: the set-up in slot {} is not loaded: {}", slot + 1, sw::word_past_text(*past)));
        return false;
    }
    // The file's words go into the chosen values and the fitted ones are left alone, because the
    // loop below compares the two to find what changed.
    system::owner::write(owners.players->service, [&](ServiceRecord& s) {
        s.choices.fill(0);
        s.marks.fill(0);
        s.values[setup_value::tyre].chosen = words[sw::tyre];
        s.values[setup_value::ride_height].chosen = words[sw::ride_height];
        s.values[setup_value::suspension_stiffness].chosen = words[sw::suspension_stiffness];
        s.values[setup_value::gear_ratio].chosen = words[sw::gear_ratio];
    });
    // The other two words have no fitted value to compare here and go straight into the player's
    // record.
    system::owner::write(owners.players->players[player], [&](PlayerRecord& r) {
        r.set_u32(player_field::setup_brake_balance, words[sw::brake_balance]);
        r.set_u32(player_field::setup_steering_sensitivity, words[sw::steering]);
    });
    // Remembered because the loop overwrites it with each changed value's repair item.
    const std::uint32_t value = menu.loop_store.read()->current_value;
    for (const std::size_t which : {setup_value::gear_ratio, setup_value::tyre, setup_value::ride_height,
                                    setup_value::suspension_stiffness}) {
        const SetupValue set_up =
            system::owner::read(owners.players->service, [&](const ServiceRecord& s) { return s.values[which]; });
        // A value already fitted needs no step: with 3 chosen and 3 fitted the loop moves on.
        if (set_up.chosen == set_up.fitted) continue;
        const service::SetupEdit& edit = service::setup_edit(which);
        menu.loop_store.write()->current_value = edit.item;
        const Status stepped = service::setup_value_step(owners, edit, true);
        if (!stepped.ok()) {
            // The highlight is restored on this path too, so an error does not leave the page on a
            // repair item.
            menu.loop_store.write()->current_value = value;
            return stepped.error();
        }
    }
    menu.loop_store.write()->current_value = value;
    return true;
}

Status replay_page_caption(MenuOwner& menus, const string_table::TextContext& texts) {
    // The page is read from the store, so a turn must be stored before the caption is made. Page 0
    // gives "0-19" and page 2 gives "40-59".
    const std::uint32_t page = menus.pages_store.read()->pages[page_word::replay];
    std::string text;
    if (page == auto_replay_page) ZELK_TRY(string_table::push_id_text(texts, text, auto_replays_caption));
    else text = fmt::format("{}-{}", 20 * page, 20 * page + 19);
    text.push_back('\0');
    const Status written = menus.text_buffers.caption.write_at(0, text, "the caption");
    if (!written.ok()) return Error::bad_input(written.error().text);
    return ok();
}

std::uint32_t setup_slot_of(std::uint32_t page, std::uint32_t highlighted) {
    // On page 1, value 16 is slot 45 and value 18 is slot 46; value 17 also works out to 45, so
    // callers should not treat it as a slot of its own. Page 0 with value 0 wraps to a huge
    // number, which the callers' limit of 99 refuses.
    return 30 * page + highlighted - (highlighted >= 17 ? 2 : 1);
}

Status slot_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    // Matters to the saved-game and replay pages alone, where it decides whether the last page is
    // the Auto one.
    const bool loading = action.second == static_cast<std::uint8_t>(SlotUse::Loading);
    switch (action.id) {
    case ActionId::NextScoresPage: return turn_page(screen, page_word::scores, 10, true);
    case ActionId::PreviousScoresPage: return turn_page(screen, page_word::scores, 10, false);
    // Set-up pages go round 0, 1, 2, forwards only.
    case ActionId::NextSetupPage: return turn_page(screen, page_word::setup, 2, true);
    case ActionId::SavegamePage: return turn_page(screen, page_word::savegame, loading ? 10 : 9, action.up());
    case ActionId::ReplayRange:
        // The page is turned first because the caption is made from the stored page.
        ZELK_TRY(turn_page(screen, page_word::replay, loading ? 5 : 4, action.up()));
        return replay_caption(screen);
    case ActionId::BeginSavegameName: return begin_savegame_name(screen);
    case ActionId::BeginReplayName: return begin_replay_name(screen);
    case ActionId::BeginSetupName: return begin_setup_name(screen);
    case ActionId::LoadSetupSlot: return load_setup_slot(screen, action);
    default: return ok();
    }
}

}  // namespace zelk::menu::pages
