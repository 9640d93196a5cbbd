/*
 * Moves the chosen row through the render dialog and steps the values of its rows. handle_key has
 * one key table for the value rows and one for the two buttons, and depends on the buttons coming
 * last in Row. Left, right and confirm on a value row go on to step_value. Only the state is
 * changed; the caller acts on the returned result and shows the returned hint.
 */
#include "race/render_dialog/render_dialog.hpp"

#include <algorithm>

namespace zelk::race::render_dialog {

namespace {

// The entry after (or before) the chosen one; the first when the chosen one is not offered.
template <typename T>
T stepped_entry(const std::vector<T>& list, const T& chosen, bool forward) {
    const auto found = std::find(list.begin(), list.end(), chosen);
    // The list must not be empty, as front() needs an entry: the size list has its leading empty
    // entry, and the fps list is tested by the caller.
    if (found == list.end()) return list.front();
    const std::size_t at = static_cast<std::size_t>(found - list.begin());
    // Going back adds size - 1 because the index is unsigned: in a list of 3, entry 0 goes to (0 +
    // 2) % 3 = 2.
    return list[(at + (forward ? 1 : list.size() - 1)) % list.size()];
}

KeyHint hint_of(const RenderDialogState& state) { return state.row >= render_button ? KeyHint::Buttons : KeyHint::Values; }

}  // namespace

void step_value(RenderDialogState& state, std::uint8_t item, bool forward) {
    switch (item) {
        case size_row: {
            std::vector<std::optional<FrameSize>> entries{std::nullopt};
            entries.insert(entries.end(), state.sizes.begin(), state.sizes.end());
            state.size = stepped_entry(entries, state.size, forward);
            break;
        }
        case fps_row:
            if (!state.fps_list.empty()) state.fps = stepped_entry(state.fps_list, state.fps, forward);
            break;
        case part_row: {
            const std::uint8_t choices = state.has_marks ? 3 : 2;
            // The first remainder folds in a part that is no longer offered: with the marks gone,
            // 2 counts as 0, and a step forward gives 1.
            state.part = static_cast<std::uint8_t>((state.part % choices + (forward ? 1 : choices - 1)) % choices);
            break;
        }
        case quality_row:
            state.quality = static_cast<std::uint8_t>((state.quality + (forward ? 1 : 3)) % 4);
            break;
        case encoder_row:
            state.encoder = state.encoder == 0 ? 1 : 0;
            break;
        case sound_row:
            state.sound = !state.sound;
            break;
        default:
            break;
    }
}

std::pair<KeyResult, KeyHint> handle_key(RenderDialogState& state, std::uint8_t key) {
    KeyResult result = KeyResult::GoOn;
    if (state.row < render_button) {
        switch (key) {
            case key_up: state.row = state.row == 0 ? 0 : static_cast<std::uint8_t>(state.row - 1); break;
            // Needs no upper bound, since this table serves only rows above the buttons; from the
            // sound row it reaches the render button.
            case key_down: ++state.row; break;
            case key_left: step_value(state, state.row, false); break;
            case key_right:
            case key_confirm: step_value(state, state.row, true); break;
            case key_cancel: result = KeyResult::Cancel; break;
            default: break;
        }
    } else {
        switch (key) {
            case key_up: state.row = sound_row; break;
            case key_left: state.row = render_button; break;
            case key_right: state.row = cancel_button; break;
            case key_confirm: result = state.row == render_button ? KeyResult::Render : KeyResult::Cancel; break;
            case key_cancel: result = KeyResult::Cancel; break;
            default: break;
        }
    }
    // The hint is worked out after the key has acted, so it suits the row just reached.
    return {result, hint_of(state)};
}

}  // namespace zelk::race::render_dialog
