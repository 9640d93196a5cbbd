/*
 * Lays out the render dialog and runs it until the player renders or cancels. Each turn of the
 * loop builds a fresh drawing from the window's size and the state, paints it, and then applies
 * one key or pointer press to the state, which the next turn shows. The drawing also carries the
 * target rectangles, so a press is tested against exactly what was just painted. A target's index
 * is its row number, which ties dialog_drawing, press_on and the selected row together. Only a
 * confirmed render writes the choices to the options.
 */
#include "menu/replay_viewer/render_dialog/dialog_screen.hpp"

#include <algorithm>

#include "zelk/core/strings/format.hpp"
#include "zelk/core/gfx/wrap_text.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

namespace rd = race::render_dialog;

namespace {

constexpr std::uint16_t title_text = 0x2047, first_label_text = 0x2048, encoder_label_text = 0x2172,
                        file_label_text = 0x204D, folder_label_text = 0x204E, render_text = 0x204F,
                        cancel_text = 0x205B, screen_text = 0x205C, first_part_text = 0x205D,
                        first_quality_text = 0x2069, no_ffmpeg_text = 0x206D, keys_text = 0x206E,
                        first_encoder_text = 0x2173, on_text = 0x202A, off_text = 0x202B;

std::string size_words(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string row_label(std::uint8_t row, const AddedText& text) {
    if (row == rd::encoder_row) return text(encoder_label_text);
    // size, frames a second, part and quality, then sound after a gap of the encoder's place.
    return text(static_cast<std::uint16_t>(first_label_text + (row == rd::sound_row ? 4 : row)));
}

std::string row_value(std::uint8_t row, const RenderDialogState& state, int screen_width, int screen_height,
                      const AddedText& text) {
    switch (row) {
        case rd::size_row:
            // Without a chosen size the row shows the screen's text filled in with the size the
            // dialog is being drawn for.
            if (state.size) return size_words(state.size->first, state.size->second);
            return strings::fill_placeholders(
                text(screen_text),
                size_words(static_cast<std::uint32_t>(screen_width), static_cast<std::uint32_t>(screen_height)));
        case rd::fps_row: return std::to_string(state.fps);
        // The part is held to 2, and the quality below to 3, so that the id stays within its own
        // run of texts.
        case rd::part_row: return text(static_cast<std::uint16_t>(first_part_text + std::min<int>(state.part, 2)));
        case rd::quality_row:
            return text(static_cast<std::uint16_t>(first_quality_text + std::min<int>(state.quality, 3)));
        case rd::encoder_row: return text(static_cast<std::uint16_t>(first_encoder_text + (state.encoder == 1)));
        default: return text(state.sound ? on_text : off_text);
    }
}

}  // namespace

DialogDrawing dialog_drawing(int screen_width, int screen_height, bool touch, const RenderDialogState& state,
                             const DialogPlace& place, const AddedText& text, const TextWidth& width) {
    const PanelScale scale = panel_scale(screen_width, screen_height);
    // Measured after scaling: a 1200 line screen has scale 2 and height 600, so it gets the tall
    // layout, while 480 lines get the tighter one.
    const bool tall = scale.height >= 560;
    // lh is the step from one choice row to the next and ls the step between lines of plain text;
    // bh is the height of the two buttons.
    const int lh = tall ? (touch ? 46 : 38) : 32, ls = tall ? 30 : 26;
    const int bh = tall && touch ? 56 : lh - 6;
    // The panel is pw wide and its bars iw. A width of 1280 gives mw 760, pw 720 and iw 680, which
    // leaves 20 on each side of the bars.
    const int mw = std::min(scale.width, 760), pw = mw - 40, iw = mw - 80;
    const int g = touch ? 24 : 10, bw = (iw - g) / 2;
    const std::vector<std::string> note =
        place.no_ffmpeg ? gfx::wrap_text(text(no_ffmpeg_text), iw, width) : std::vector<std::string>{};
    const std::vector<std::string> keys = gfx::wrap_text(text(keys_text), mw - 60, width);
    const int n = static_cast<int>(note.size()), k = static_cast<int>(keys.size());
    // This sum must match the positions set below: two lines for the title, two for folder and
    // file, n of note, k of keys, six rows, the buttons and 46 of margins. With lh 38, ls 30, bh
    // 32, no note and one key line it is 456.
    const int ph = (n + k + 4) * ls + 6 * lh + bh + 46;
    // The panel stays 10 short of the screen's height, and is at least 1 high.
    const int drawn = std::max(std::min(ph, scale.height - 10), 1);

    DialogDrawing out;
    out.drawing = start_panel(screen_width, screen_height, pw, drawn);
    PanelDrawing& d = out.drawing;
    const int px = d.panel.x, py = d.panel.y, bot = py + drawn;
    const auto add = [&d](int x, int y, std::string words) { d.texts.push_back({x, y, std::move(words)}); };
    const auto ending_at = [&](int right, int top, std::string words) {
        // The width has to be measured before the words are moved into the drawing.
        const int x = right - width(words);
        add(x, top, std::move(words));
    };
    // Text starts 12 above the middle of its line, so a line of 30 puts it 3 below the line's top.
    const auto row_text_top = [ls](int top) { return top + ls / 2 - 12; };
    const auto lit = [&state](std::uint8_t row) { return state.row == row ? lit_colour : bar_colour; };

    add(px + 20, row_text_top(py + 20), text(title_text));
    const int rows_top = py + 20 + 2 * ls;
    for (std::uint8_t row = 0; row <= rd::sound_row; ++row) {
        const PanelRect bar{px + 20, rows_top + row * lh, iw, lh - 6};
        // The bar is 6 shorter than the row step, which leaves the gap between rows.
        out.targets[row] = bar;
        d.fills.push_back({bar, lit(row)});
        const int top = bar.y + bar.height / 2 - 12;
        add(px + 30, top, row_label(row, text));
        // As pw is mw - 40, the right edge px + mw - 70 lies 30 inside the panel, the same inset
        // as the labels on the left.
        ending_at(px + mw - 70, top, "< " + row_value(row, state, screen_width, screen_height, text) + " >");
    }
    const int folder_top = rows_top + 6 * lh, file_top = folder_top + ls;
    add(px + 30, row_text_top(folder_top), text(folder_label_text));
    ending_at(px + mw - 70, row_text_top(folder_top), place.folder);
    add(px + 30, row_text_top(file_top), text(file_label_text));
    ending_at(px + mw - 70, row_text_top(file_top), place.file);
    for (int line = 0; line < n; ++line) add(px + 30, row_text_top(file_top + (line + 1) * ls), note[line]);

    // The buttons and key lines are measured up from the bottom edge, so they stay inside the
    // panel when its height was limited. At full height the buttons begin right where the note
    // ends.
    const int buttons_top = bot - k * ls - bh - 26;
    const std::array<std::pair<std::uint8_t, std::string>, 2> buttons{
        {{rd::render_button, text(render_text)}, {rd::cancel_button, text(cancel_text)}}};
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        const auto& [row, label] = buttons[b];
        const PanelRect button{px + 20 + static_cast<int>(b) * (bw + g), buttons_top, bw, bh};
        out.targets[row] = button;
        d.fills.push_back({button, lit(row)});
        add(button.x + (bw - width(label)) / 2, buttons_top + bh / 2 - 12, label);
    }
    for (int line = 0; line < k; ++line)
        add(px + (pw - width(keys[line])) / 2, row_text_top(bot - k * ls - 20 + line * ls), keys[line]);
    return out;
}

namespace {

constexpr std::uint8_t key_escape = 1, key_enter = 28, key_keypad_enter = 96, key_up = 102, key_left = 104,
                       key_right = 105, key_down = 107;

std::optional<std::uint8_t> dialog_key(std::uint8_t code) {
    switch (code) {
        case key_up: return rd::key_up;
        case key_down: return rd::key_down;
        case key_left: return rd::key_left;
        case key_right: return rd::key_right;
        case key_enter:
        case key_keypad_enter: return rd::key_confirm;
        case key_escape: return rd::key_cancel;
        default: return std::nullopt;
    }
}

// A press on a target: the row is selected; render confirms, cancel cancels, a value steps on.
rd::KeyResult press_on(RenderDialogState& state, std::uint8_t row) {
    state.row = row;
    if (row == rd::render_button) return rd::KeyResult::Render;
    if (row == rd::cancel_button) return rd::KeyResult::Cancel;
    rd::step_value(state, row, true);
    return rd::KeyResult::GoOn;
}

}  // namespace

std::optional<RenderDialogState> choose(error_dialog::DialogPort& port, const DialogOpening& opening) {
    // The state is a working copy; leaving by any way but render discards it and the options stay
    // as they were.
    RenderDialogState state = starting_choices(saves::options_state::kept_video_choices(), opening.has_marks,
                                               opening.sizes, opening.rates);
    const AddedText text = [&port](std::uint16_t id) { return port.added_text(id); };
    const TextWidth width = [&port](std::string_view words) { return port.text_width(panel_text_slot, words); };
    (void)port.take_last_key();
    // A button already down when the dialog opens counts as held, so it does nothing until it is
    // released and pressed again. The call before this likewise discards a key left from earlier.
    bool held = opening.pointer && (opening.pointer() & 1) != 0;
    for (;;) {
        port.follow_window();
        if (port.quit_requested()) return std::nullopt;
        // Built anew on each turn, so a resized window or a change of touch mode moves the rows
        // and their targets together.
        const DialogDrawing drawing = dialog_drawing(port.window_width(), port.window_height(), port.touch_mode(),
                                                     state, opening.place, text, width);
        if (!paint_panel(port, drawing.drawing, opening.fit)) return std::nullopt;
        if (!port.show_frame()) return std::nullopt;
        rd::KeyResult result = rd::KeyResult::GoOn;
        // The key goes first; if it confirms or cancels, the pointer is not looked at in that
        // turn.
        if (const auto key = dialog_key(port.take_last_key())) result = rd::handle_key(state, *key).first;
        const PointerState pointer = read_pointer_word(opening.pointer ? opening.pointer() : 0);
        // Only the change from up to down acts, so holding the button over a value steps it once
        // and not on every frame.
        if (result == rd::KeyResult::GoOn && pointer.pressed && !held) {
            // The targets are in the panel's own coordinates, so the pointer must be mapped back
            // through the enlarging first. A press outside them changes nothing.
            const auto [x, y] = panel_point(drawing.drawing, pointer.x, pointer.y);
            const auto hit = std::find_if(drawing.targets.begin(), drawing.targets.end(),
                                          [x, y](const PanelRect& target) { return target.holds(x, y); });
            if (hit != drawing.targets.end())
                result = press_on(state, static_cast<std::uint8_t>(hit - drawing.targets.begin()));
        }
        held = pointer.pressed;
        if (result == rd::KeyResult::Cancel) return std::nullopt;
        if (result == rd::KeyResult::Render) {
            keep_video_choices(kept_of(state));
            return state;
        }
    }
}

}  // namespace zelk::menu::replay_viewer::render_dialog
