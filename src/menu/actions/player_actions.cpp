/*
 * Carries out the player pages' actions by changing the menu's stores and, where a choice belongs
 * to a player, that player's record. One dispatcher picks a helper by the action's id; the helpers
 * for names, gearing, keys and axis steps first check the current player, an index from 0 to 3.
 * Values that step round are clamped before they are lowered, so a stray value lands back in
 * range. Learning a control or choosing a key just sets the words that mark it as awaited.
 */
#include "menu/actions/player_actions.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "game_data/controllers.hpp"
#include "game_data/players_store.hpp"
#include "menu/actions/keep_keys.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/names/entry_state.hpp"
#include "menu/names/name_tables.hpp"
#include "owners/access.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::pages {
namespace {

// The first of three consecutive caption ids: step_gearing shows 0x21F, 0x220 and 0x221 for
// gearings 0, 1 and 2.
constexpr strings::TextId gearing_caption = 0x21F;
constexpr std::size_t bindings_at = 80;

// The index is returned unchecked; callers must test it before they use it to reach one of the
// four player records.
std::uint32_t page_player(LoopContext& screen) {
    return system::owner::read(screen.menu.events, [](const EventStore& e) { return e.current_player; });
}

string_table::TextContext texts_of(LoopContext& screen) {
    return string_table::TextContext{screen.owners.language->strings};
}

// The text of an id and its NUL into a text buffer; a failed write is the action's refusal.
Status put_id_text(LoopContext& screen, strings::TextId id, PlainBuffer<256>& buffer) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts_of(screen), text, id));
    text.push_back('\0');
    const Status written = buffer.write_at(0, text, "a text buffer");
    if (!written.ok()) return Error::bad_input(written.error().text);
    return ok();
}

// Starts the entry with an empty name, keeping the old text in names.edited. The old name has to
// be read before the table is cleared, as the table holds it until then.
Status begin_player_name(LoopContext& screen) {
    const std::uint32_t player = page_player(screen);
    if (player > 3) return Error::bad_input("no current player");
    // Name slots count from 1, and 0 or anything past 4 is refused. Slot 3 therefore starts at 2 *
    // name_room in the table.
    const std::uint32_t slot = players_store::record(screen.owners, player).u32(player_field::name_slot);
    if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    const names::NameTable table = names::player_names(screen.owners);
    const std::size_t at = std::size_t{slot - 1} * names::name_room;
    const std::vector<std::uint8_t> old = ZELK_TRY(table.read(at, names::name_text, "a player's name"));
    NameEntryState state = read_entry_state(screen.menu);
    state.active = 1;
    state.length = 0;
    write_entry_state(screen.menu, state);
    ZELK_TRY(table.write(at, std::vector<std::uint8_t>(names::name_text, 0), "a player's name"));
    system::owner::write(screen.owners.players->names.edited,
                         [&](Image<32>& kept) { std::copy(old.begin(), old.end(), kept.data()); });
    logfile::write_program_line(fmt::format("menu::name_entry: player {}'s name begins", player + 1));
    return ok();
}

// The block ends the write handle's life before the caption is written; only the copied value is
// used after it.
Status flip_gearing(LoopContext& screen) {
    std::uint32_t gearing = 0;
    {
        auto flow = screen.menu.flow_store.write();
        gearing = flow->gearing_shown ^= 1;
    }
    return put_id_text(screen, (gearing & 1) ? gearing_caption : gearing_caption + 2, screen.menu.text_buffers.title);
}

// The gearing goes round 0, 1, 2 and is kept twice: in the flow store for the page and in the
// player's record.
Status step_gearing(LoopContext& screen, bool forwards) {
    const std::uint32_t player = page_player(screen);
    if (player >= 4) return Error::bad_input("a current player past the four");
    std::uint32_t gearing = screen.menu.flow_store.read()->gearing_shown;
    // Forwards, 2 or more becomes 0. Backwards, 0 becomes 2 and the clamp to 3 turns a stray value
    // such as 9 into 2.
    if (forwards) gearing = gearing >= 2 ? 0 : gearing + 1;
    else gearing = gearing == 0 ? 2 : std::min(gearing, 3u) - 1;
    // The caption is written first, so if that fails neither the shown gearing nor the player's
    // record has changed.
    ZELK_TRY(put_id_text(screen, static_cast<strings::TextId>(gearing_caption + gearing), screen.menu.text_buffers.title));
    screen.menu.flow_store.write()->gearing_shown = gearing;
    system::owner::write(screen.owners.players->players[player],
                         [&](PlayerRecord& r) { r.set_u32(player_field::gearing, gearing); });
    return ok();
}

// Copies the menu's edited bindings into the player's record, stores it, and then passes the same
// record to keep_player_keys, whose status is the action's result. The record is already stored if
// that call refuses.
Status keep_edited_keys(LoopContext& screen) {
    const std::uint32_t player = page_player(screen);
    if (player >= 4) return Error::bad_input("no current player (or one past the four)");
    const auto bindings = screen.menu.owner.read()->bindings;
    PlayerRecord record = players_store::record(screen.owners, player);
    // The bindings lie in the record as consecutive 32-bit words from byte 80, so binding 3 goes
    // to byte 92.
    for (std::size_t k = 0; k < bindings.size(); ++k) record.set_u32(bindings_at + 4 * k, bindings[k]);
    players_store::set_record(screen.owners, player, record);
    return keep_player_keys(*screen.owners.input, player, record);
}

// The caption follows from the old value: 0 becomes 1 with text 0x4FD, and any other value becomes
// 0 with text 0x4FC.
Status toggle_caption_choice(LoopContext& screen) {
    std::uint8_t was = 0;
    {
        auto state = screen.menu.state_store.write();
        was = state->seal_codes;
        state->seal_codes = was ? 0 : 1;
    }
    return put_id_text(screen, was == 0 ? 0x4FD : 0x4FC, screen.menu.text_buffers.caption);
}

// Colour A (base 21, caption slot 7) or B (base 13, slot 8), stepped within 0..6.
Status step_colour(LoopContext& screen, bool colour_a, bool forwards) {
    std::uint32_t colour = 0;
    {
        auto flow = screen.menu.flow_store.write();
        std::uint32_t& word = colour_a ? flow->colour_a : flow->colour_b;
        // Backwards, 3 becomes 2 and 0 becomes 6; the clamp to 7 brings a stray 40 to 6. The
        // reference writes straight into the flow store.
        word = forwards ? (word >= 6 ? 0 : word + 1) : (word == 0 ? 6 : std::min(word, 7u) - 1);
        colour = word;
    }
    // Colour A reads entries 21 to 27 and colour B entries 13 to 19: colour 6 is entry 27 for A
    // and 19 for B. The chosen id is then copied into the shown slot of the same list.
    const std::size_t index = (colour_a ? 21 : 13) + std::size_t{colour};
    if (index >= 97) fatal::refuse("a caption list", "a caption list past the captions' record");
    auto captions = screen.menu.captions_store.write();
    captions->caption_ids[colour_a ? 7 : 8] = captions->caption_ids[index];
    return ok();
}

// Marks the row whose key is awaited; no binding changes here.
Status choose_key(LoopContext& screen, std::uint8_t row) {
    {
        auto entry = screen.menu.entry_store.write();
        entry->key_word = 1;
        entry->key_row = std::uint32_t{row};
        entry->no_blink = 1;
    }
    // While the key is awaited the page's frames take no keys of their own (its frame end answers
    // this word), so the key pressed reaches the capture.
    screen.menu.owner.write()->learning = 1;
    return ok();
}

Status turn_controls_page(LoopContext& screen) {
    const std::uint32_t shifter = players_store::controller_mode(screen.owners, *screen.owners.input);
    auto loop = screen.menu.loop_store.write();
    // The last page is the controller mode plus 2. In mode 0 the pages go 0, 1, 2, 0, and in mode
    // 1 page 3 is added. The clamp makes a page left over from a higher mode wrap to 0.
    const std::uint32_t page = std::min(loop->controls_page, shifter + 2) + 1;
    loop->controls_page = page == shifter + 3 ? 0 : page;
    return ok();
}

// The control of the row starts being learned; the controls page's learned-control step gives it
// the control moved next.
Status learn_row(LoopContext& screen, std::uint8_t row) {
    // The players store works on this local record, seeded with the controls page, and the loop
    // store takes its results afterwards.
    players_store::MenuLearning learning{screen.menu.loop_store.read()->controls_page};
    const std::uint32_t now = screen_world().game_clock(screen.owners);
    ZELK_TRY(players_store::learn_row(screen.owners, *screen.owners.input, learning, row, now));
    // When nothing began to be learned, the loop store keeps its learning words as they were and
    // the action still succeeds.
    if (learning.active == 0) return ok();
    auto loop = screen.menu.loop_store.write();
    loop->learning_control = 1;
    loop->learned_code = learning.code;
    loop->learned_row = row;
    loop->learning_since = learning.started_at;
    return ok();
}

Status axis_step(LoopContext& screen, bool up) {
    // The player is checked here, before the highlighted value is read and the step is handed to
    // the players store.
    if (page_player(screen) > 3) return Error::bad_input("no current player");
    const std::uint32_t highlighted = screen.menu.loop_store.read()->current_value;
    return players_store::axis_step(screen.owners, *screen.owners.input, highlighted, up);
}

Status axis_page_step(LoopContext& screen, bool up) {
    const std::uint32_t highlighted = screen.menu.loop_store.read()->current_value;
    return players_store::axis_page_step(screen.owners, *screen.owners.input, highlighted, up);
}

}  // namespace

void edit_axis(Owners& owners, std::uint8_t axis) {
    owners.screens->loop_store.write()->axis_number = axis;
}

Status player_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    // For the colours, the first flag picks A over B and the second steps forwards.
    switch (action.id) {
    case ActionId::BeginPlayerName: return begin_player_name(screen);
    case ActionId::FlipGearing: return flip_gearing(screen);
    case ActionId::NextGearing: return step_gearing(screen, true);
    case ActionId::PreviousGearing: return step_gearing(screen, false);
    case ActionId::KeepPlayerKeys: return keep_edited_keys(screen);
    case ActionId::ToggleCaptionChoice: return toggle_caption_choice(screen);
    case ActionId::NextColourA: return step_colour(screen, true, true);
    case ActionId::PreviousColourA: return step_colour(screen, true, false);
    case ActionId::NextColourB: return step_colour(screen, false, true);
    case ActionId::PreviousColourB: return step_colour(screen, false, false);
    case ActionId::ChooseKey: return choose_key(screen, action.first);
    case ActionId::TurnControlsPage: return turn_controls_page(screen);
    case ActionId::AxisStep: return axis_step(screen, action.up());
    case ActionId::AxisPageStep: return axis_page_step(screen, action.up());
    case ActionId::LearnRow: return learn_row(screen, action.first);
    // An id outside this family succeeds and changes nothing.
    default: return ok();
    }
}

}  // namespace zelk::menu::pages
