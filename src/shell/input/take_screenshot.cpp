#include "shell/input/take_screenshot.hpp"

#include <fmt/format.h>

#include "gfx/screen/lock_screen.hpp"
#include "input/store.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {
namespace {

// The two control keys and the two shift keys each read as either.
void join_sides(input::KeyTables::Table& table) {
    const std::uint8_t control = table[key_left_control] | table[key_right_control];
    const std::uint8_t shift = table[key_left_shift] | table[key_right_shift];
    table[key_left_control] = table[key_right_control] = control;
    table[key_left_shift] = table[key_right_shift] = shift;
}

// The keys that went down since the last turn, taken (none without taps).
input::KeyTables::Table taken_taps(RawKeys* taps) {
    input::KeyTables::Table tapped{};
    if (taps == nullptr) return tapped;
    for (std::size_t k = 0; k < input::key_count; ++k) tapped[k] = (*taps)[k].exchange(0);
    join_sides(tapped);
    return tapped;
}

// The merged state of this turn: the raw table with the keys tapped since the last turn, the two
// control keys and the two shift keys each reading as either, and the extra buttons from their
// word.
input::KeyTables::Table merged_state(const RawKeys& raw, const input::KeyTables::Table& tapped,
                                     std::uint32_t extra_buttons) {
    input::KeyTables::Table state{};
    for (std::size_t k = 0; k < input::key_count; ++k)
        state[k] = static_cast<std::uint8_t>(raw[k].load(std::memory_order_relaxed) | tapped[k]);
    join_sides(state);
    state[key_extra_1] = static_cast<std::uint8_t>(extra_buttons & 1);
    state[key_extra_2] = static_cast<std::uint8_t>((extra_buttons >> 1) & 1);
    return state;
}

void toggle_freeze() {
    const std::uint8_t now = race_frozen().load() ^ 1;
    race_frozen().store(now);
    logfile::write_program_line(fmt::format("debug: race frozen {}", now));
}

void screenshot_while_held(shell::LoopHandles& handles, std::uint32_t switch_at_start, bool keypad_0_down) {
    GfxOwner& owner = *handles.gfx;
    if (switch_at_start == 0 || !keypad_0_down || owner.screenshot_switch == 0) return;
    const bool locked_here = owner.surface.locked == 0;
    if (locked_here && !lock_screen(owner, *handles.window)) {
        owner.surface.locked = 0;
        return;
    }
    // A screenshot that fails was logged by the writer; it never ends the game.
    (void)write_screen_pcx(std::nullopt, 1, owner, *handles.window);
    if (locked_here) owner.surface.locked = 0;
}

}  // namespace

std::atomic<std::uint8_t>& race_frozen() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

void update_key_tables(RawKeys& raw, input::KeyTables& tables, RawKeys* taps) {
    tables.pressed.fill(0);
    const input::KeyTables::Table tapped = taken_taps(taps);
    const input::KeyTables::Table state = merged_state(raw, tapped, tables.extra_buttons);
    // A key is pressed when it went down since the last turn: up then and down now, or tapped in
    // between, though it was down at the last turn too (let go and pressed again inside one frame).
    for (std::size_t k = 0; k < input::key_count; ++k) {
        tables.pressed[k] = static_cast<std::uint8_t>(((state[k] & ~tables.previous[k]) | tapped[k]) & 1);
    }
    for (std::size_t k = 1; k < input::key_count; ++k) {
        if (state[k] == 0) {
            tables.repeat[k] = 0;
            continue;
        }
        tables.repeat[k] = static_cast<std::uint8_t>(tables.repeat[k] + 1);
        if (tables.repeat[k] == repeat_turns + 1) {
            tables.repeat[k] = repeat_turns;
            tables.pressed[k] = 1;
        }
    }
    tables.down = state;
    tables.previous = state;
    if (tables.down[key_left_control] == 0) return;
    const std::uint8_t f12_pressed = tables.pressed[key_f12];
    for (const std::uint8_t k : {key_f11, key_f12}) {
        raw[k].store(0, std::memory_order_relaxed);
        tables.down[k] = 0;
        tables.pressed[k] = 0;
    }
    if (f12_pressed & 1) toggle_freeze();
}

std::uint8_t take_screenshot(shell::LoopHandles& handles, Session& race) {
    const std::uint32_t switch_at_start = handles.gfx->screenshot_switch;
    bool keypad_0_down = false;
    if (handles.store) {
        auto tables = handles.store->key_tables.lock();
        update_key_tables(handles.store->key_state, *tables, &handles.store->key_taps);
        keypad_0_down = tables->down[key_keypad_0] != 0;
    }
    screenshot_while_held(handles, switch_at_start, keypad_0_down);
    const std::uint8_t frozen = race_frozen().load();
    {
        auto settings = race::owner_shared::settings::write(race);
        settings->set_u32(race::settings_cell::freeze_word, 0);
        settings->set_u32(race::settings_cell::frozen, frozen);
    }
    return frozen;
}

}  // namespace zelk::gfx
