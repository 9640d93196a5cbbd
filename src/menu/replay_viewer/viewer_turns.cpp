/*
 * Plays the viewer screen one turn at a time. A turn polls the port, draws, takes at most one key
 * and has `key_command` turn it into a `TurnCommand`; an action in it is carried out by `act`,
 * whose outcome decides whether the turn stays. Staying refreshes the item marks, moves the
 * highlight off a dim item and restarts the blink. `ScreenState` carries the list, the render
 * button, the escape count and the key times from turn to turn, and `run_turns` repeats until a
 * turn gives a result or an error.
 */
#include "menu/replay_viewer/viewer_turns.hpp"

#include <string>

#include <fmt/format.h>

#include "menu/replay_viewer/viewer_bar.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::replay_viewer {
namespace {

// What a key comes to: nothing, a change of the list or the button (stay), or an action.
struct TurnCommand {
    // Set when the list or the button changed: the turn then ends with fresh marks and a new blink
    // start.
    bool stay = false;
    std::optional<ViewerAction> action{};
    bool as_enter = false;
};

bool editing(const race::replay_v2::ReplayCell& cell) { return cell.viewer.selected_button != 0; }

bool is_arrow(std::uint8_t key) {
    return key == keys::up || key == keys::down || key == keys::left || key == keys::right;
}

Result<TurnCommand> render_button_command(ScreenState& state, const ScreenPort& port, std::uint8_t key) {
    if (key == keys::left || key == keys::right) {
        const std::uint8_t item = key == keys::left ? render_left_item : render_right_item;
        // A dim neighbour cannot take the highlight. Right then keeps the button chosen, while
        // Left gives the button up and returns to the list item that was lit before.
        if (!item_dim(state.marks[item])) {
            state.render_button = false;
            state.list = {true, item};
            return TurnCommand{true};
        }
        if (key == keys::right) return TurnCommand{};
        state.render_button = false;
        return TurnCommand{true};
    }
    if (key == keys::enter) {
        // The button is given up before the render runs, so it stays given up when the render
        // returns an error.
        state.render_button = false;
        if (port.render) ZELK_TRY(port.render());
        return TurnCommand{true};
    }
    if (key == keys::up) {
        state.render_button = false;
        return TurnCommand{true};
    }
    return TurnCommand{};
}

Result<TurnCommand> key_command(race::replay_v2::ReplayCell& cell, const ScreenPort& port, ScreenState& state,
                                std::uint8_t key) {
    if (editing(cell)) return TurnCommand{false, editing_key_action(key)};
    if (state.render_button) return render_button_command(state, port, key);
    // Tested after camera editing and the render button, since neither of those needs a lit list.
    if (!state.list.lit) return Error::bad_input(std::string(none_lit));
    const std::uint8_t item = state.list.item;
    if (cell.tail_head[2] != 0) {
        // The button lies between items 26 and 27: Right from 26 or Left from 27 reaches it. Down
        // reaches it from an item under 26 only if the item below is dim; otherwise the key is an
        // ordinary list step.
        const bool to_button = (key == keys::right && item == render_left_item) ||
                               (key == keys::left && item == render_right_item) ||
                               (key == keys::down && item < render_left_item && item_below_dim(state.marks, item));
        if (to_button) {
            state.render_button = true;
            return TurnCommand{true};
        }
    }
    if (is_arrow(key)) {
        // A step that finds no neighbour is not a stay, so the marks and the blink start are left
        // alone.
        if (ZELK_TRY(list_step(state.list, key, &panel_neighbours()))) return TurnCommand{true};
        return TurnCommand{};
    }
    if (key == keys::enter) return TurnCommand{false, item_action(item), true};
    return TurnCommand{false, direct_key_action(key, port.settings)};
}

std::uint8_t fallback_item(const ScreenState& state) {
    return state.marks[play_item] >= item_off ? undo_item : play_item;
}

// The highlight moved off an item that cannot be chosen now.
Status keep_highlight_usable(ScreenState& state, std::uint8_t key) {
    // Reads `state.marks`, so the marks must be made again before this call.
    if (!ZELK_TRY(lit_item_dim(state.list, state.marks))) return ok();
    if (is_arrow(key)) {
        // Goes on in the arrow's direction past dim items. The count bounds the walk, as the
        // neighbours could lead round a ring of dim items.
        for (std::uint32_t tries = 0; tries < item_count; ++tries) {
            if (!ZELK_TRY(list_step(state.list, key, &panel_neighbours()))) {
                // No way on in that direction: back to the item lit when the turn began, or to the
                // fallback if that one has gone dim too.
                state.list.item = state.previous;
                if (ZELK_TRY(lit_item_dim(state.list, state.marks))) state.list.item = fallback_item(state);
                return ok();
            }
            if (!ZELK_TRY(lit_item_dim(state.list, state.marks))) return ok();
        }
    }
    // Keys other than arrows have no direction to follow, so they go straight to the fallback.
    state.list.item = fallback_item(state);
    return ok();
}

void note_key(ScreenState& state, std::uint8_t key) {
    // `last_key_time` moves only on turns that stay, so the gap counts from the last key that had
    // an effect. With that time at 100, the same key at 106 raises `repeat`, and at 107 it starts
    // again from 1.
    const bool repeated = key == state.last_key && state.now - state.last_key_time <= repeat_ticks;
    state.repeat = repeated ? state.repeat + 1 : 1;
    state.last_key = key;
}

}  // namespace

std::uint32_t item_colour(const ScreenState& state, std::uint8_t item, bool editing_camera) {
    // The list item blinks only while the render button is not chosen, so one of the two blinks at
    // a time. A highlighted item blinks even if its mark says unavailable.
    if (state.list.lit && item == state.list.item && !state.render_button) {
        return blink_colour(state.now - state.last_key_time, editing_camera);
    }
    return (state.marks[item % state.marks.size()] & item_unavailable) != 0 ? colour_grey : colour_white;
}

std::uint32_t render_button_colour(const ScreenState& state, bool editing_camera) {
    return state.render_button ? blink_colour(state.now - state.last_key_time, editing_camera) : colour_white;
}

Result<std::optional<std::uint8_t>> viewer_turn(race::replay_v2::ReplayCell& cell, const ScreenPort& port,
                                                const ViewerCalls& calls, ScreenState& state) {
    using Leave = std::optional<std::uint8_t>;
    if (port.quit && port.quit()) return Leave{result_left};
    if (port.draw) ZELK_TRY(port.draw(state));

    state.now = port.ticks ? port.ticks() : state.now;
    // Kept before the key can move the highlight: `keep_highlight_usable` goes back to it, and the
    // log below compares with it.
    if (state.list.lit) state.previous = state.list.item;
    const std::uint8_t key = port.take_key ? port.take_key() : 0;
    if (key == 0) {
        if (port.idle) port.idle();
    } else {
        note_key(state, key);
    }

    // After an Escape, keys are taken but dropped until Escape and Enter are both up, so one long
    // press counts once. The turn that sees the release ends here as well.
    if (state.escape_state) {
        if (!(port.escape_or_enter_held && port.escape_or_enter_held())) {
            state.escape_state = false;
            logfile::write_program_line("menu::replay_viewer: keys again");
        }
        return Leave{};
    }
    TurnCommand command;
    // While the camera is edited Escape becomes an Undo and does not count towards leaving.
    if (key == keys::escape && editing(cell)) {
        command.action = ViewerAction{Act::Undo, 1};
    } else if (key == keys::escape) {
        state.escape_state = true;
        logfile::write_program_line(fmt::format("menu::replay_viewer: escape {}", ++state.escape_count));
        // Two Escapes leave the viewer if no other key was handled between them: Escape, Up,
        // Escape only brings the count back to 1.
        if (state.escape_count == 2) return Leave{result_left};
        return Leave{};
    } else if (key != 0) {
        state.escape_count = 0;
        if (key == keys::keypad_0 && port.screenshot) ZELK_TRY(port.screenshot());
        command = ZELK_TRY(key_command(cell, port, state, key));
    }

    if (command.action) {
        const std::uint8_t outcome = ZELK_TRY(act(cell, calls, state.asks, *command.action));
        command.stay = outcome == action_stay;
        logfile::write_program_line(fmt::format("menu::replay_viewer: action {}: at {}, length {}, marks {} to {}",
                                                static_cast<int>(command.action->code), cell.current_block,
                                                cell.tail_head[2], cell.viewer.mark_in, cell.viewer.mark_out));
    }
    if (command.stay) {
        // The marks come first, because the highlight check below reads them.
        if (port.make_marks) ZELK_TRY(port.make_marks(state.marks));
        if (!state.render_button) ZELK_TRY(keep_highlight_usable(state, command.as_enter ? keys::enter : key));
        state.last_key_time = state.now;
        if (state.list.lit && state.list.item != state.previous)
            logfile::write_program_line(fmt::format("menu::replay_viewer: item {}", state.list.item));
    }
    // Asked last, so an action that wants to leave still has its log line and refresh done.
    if (state.asks.leave) return Leave{result_left};
    return Leave{};
}

Result<std::uint8_t> run_turns(race::replay_v2::ReplayCell& cell, const ScreenPort& port, const ViewerCalls& calls,
                               ScreenState& state) {
    for (;;) {
        const std::optional<std::uint8_t> left = ZELK_TRY(viewer_turn(cell, port, calls, state));
        if (left) {
            logfile::write_program_line("menu::replay_viewer: left");
            return *left;
        }
    }
}

}  // namespace zelk::menu::replay_viewer
