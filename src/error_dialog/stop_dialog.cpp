/*
 * Runs a modal loop on the calling thread that lays out, draws and shows a whole frame, and then
 * acts on at most one key. All input and drawing go through the port, and the layout is worked out
 * again for each frame, so a resized window is followed. The last choice is the way out: Escape
 * gives it, and so does a quit once a frame has been shown. The caller is told that the dialog
 * could not be shown when the first frame cannot be started or its texts cannot be drawn.
 */
#include "error_dialog/stop_dialog.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "zelk/core/gfx/wrap_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::error_dialog {
namespace {

constexpr Rgb screen_colour{0x05, 0x08, 0x1A};
constexpr Rgb panel_colour{0x0C, 0x12, 0x38};
constexpr Rgb highlighted_colour{0xC8, 0x20, 0x2A};
constexpr Rgb locked_colour{0x3A, 0x3C, 0x46};
constexpr Rgb choice_colour{0x27, 0x34, 0x7A};
constexpr int title_slot = 41;
constexpr int current_slot = -1;
constexpr int line_height = 30;

// The game's key codes the dialog answers.
constexpr std::uint8_t key_escape = 1, key_enter = 28, key_keypad_enter = 96, key_up = 102, key_down = 107;

std::uint16_t choice_text_id(DialogChoice choice) {
    switch (choice) {
        case DialogChoice::Quit: return text_id::quit;
        case DialogChoice::Continue: return text_id::continue_;
        case DialogChoice::MainMenu: return text_id::main_menu;
        case DialogChoice::Yes: return text_id::yes;
        case DialogChoice::No: return text_id::no;
    }
    return text_id::quit;
}

// The text's lines at the width, measured in the dialog's current typeface.
std::vector<std::string> wrap(DialogPort& port, std::string_view text, int width) {
    return gfx::wrap_text(text, width,
                          [&port](std::string_view line) { return port.text_width(current_slot, line); });
}

// All in logical units. pitch is the distance from one choice row to the next and row the height
// of its bar, so pitch must stay the larger or the bars overlap.
struct Layout {
    int logical_width, logical_height, base, panel_x, panel_y, panel_width, panel_height, pitch, row;
};

Layout layout_for(DialogPort& port, int scale, std::size_t text_lines, std::size_t choices, bool touch) {
    Layout l{};
    l.logical_width = std::max(port.window_width() / scale, 1);
    l.logical_height = std::max(port.window_height() / scale, 1);
    l.base = std::min(l.logical_width, 760);
    l.pitch = touch ? 72 : 40;
    l.row = touch ? 48 : 34;
    l.panel_width = l.base - 40;
    // The 130 leaves room for the title above and the keys line below. With 3 lines and 2 choices
    // by keyboard the height is 90 + 80 + 130 = 300; on a low screen it is cut to leave 10 units
    // above and below.
    l.panel_height = std::min(line_height * static_cast<int>(text_lines) + l.pitch * static_cast<int>(choices) + 130,
                              l.logical_height - 20);
    l.panel_x = (l.logical_width - l.panel_width) / 2;
    l.panel_y = (l.logical_height - l.panel_height) / 2;
    return l;
}

}  // namespace

// Integer division: a height of 1080 gives 1 and 1200 gives 2, while 400 gives 0 and is raised to
// 1, as the layout divides by the scale.
int dialog_scale(int window_height) { return std::max(window_height / 600, 1); }

std::uint8_t show_stop_dialog(DialogPort& port, std::uint16_t title, std::string_view message,
                              std::span<const DialogChoice> choices, std::size_t initial, int countdown_seconds) {
    // Must come first: back() and size() - 1 below need at least one choice.
    if (choices.empty()) return dialog_not_shown;
    const bool touch = port.touch_mode();
    const std::string title_text = port.added_text(title);
    // Only the error title brings the line about the log; other titles leave it empty and it takes
    // no room.
    const std::string log_text = title == text_id::error ? port.added_text(text_id::log) : std::string();
    const std::string keys_text = port.added_text(touch ? text_id::keys_touch : text_id::keys);
    std::vector<std::string> labels;
    for (DialogChoice choice : choices) labels.push_back(port.added_text(choice_text_id(choice)));
    const auto last_code = static_cast<std::uint8_t>(choices.back());

    const std::uint64_t start = port.now_ms();
    // Drops a key the port already holds, so that a press from before the dialog does not answer
    // it.
    port.take_last_key();
    port.clear_pointer();
    std::size_t highlighted = std::min(initial, choices.size() - 1);
    bool frame_shown = false;

    for (;;) {
        port.follow_window();
        const int scale = dialog_scale(port.window_height());
        // The window may close at any frame. Before the first one nobody has seen the question, so
        // no choice is reported.
        if (port.quit_requested() || !port.lock_screen(scale)) return frame_shown ? last_code : dialog_not_shown;

        // Signed, because the time left goes below zero once the countdown is over. It is read
        // once a frame, so the colours, the label and the keys agree on what is locked. With a
        // countdown of 0, Yes is open from the start.
        const std::int64_t left_ms =
            static_cast<std::int64_t>(countdown_seconds) * 1000 - static_cast<std::int64_t>(port.now_ms() - start);
        auto locked = [&](std::size_t i) { return choices[i] == DialogChoice::Yes && left_ms > 0; };

        // The text lines are wrapped to the base width, which the logical screen decides.
        Layout l = layout_for(port, scale, 0, choices.size(), touch);
        std::vector<std::string> lines;
        if (!message.empty()) {
            lines = wrap(port, message, l.base - 80);
            lines.emplace_back();
        }
        if (!log_text.empty()) {
            for (auto& line : wrap(port, log_text, l.base - 80)) lines.push_back(std::move(line));
            lines.emplace_back();
        }
        l = layout_for(port, scale, lines.size(), choices.size(), touch);
        const int panel_bottom = l.panel_y + l.panel_height;
        const int choices_height = static_cast<int>(choices.size()) * l.pitch;

        bool drawn = true;
        port.fill(0, 0, l.logical_width, l.logical_height, screen_colour);
        port.fill(l.panel_x, l.panel_y, l.panel_width, l.panel_height, panel_colour);
        // &= still makes the call after an earlier failure, so one text that cannot be drawn does
        // not suppress the rest.
        drawn &= port.draw_text(title_slot, title_text, l.panel_x + 20, l.panel_y + 23);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int top = l.panel_y + 80 + line_height * static_cast<int>(i);
            // Lines that would run into the choices are left out, so on a low screen a long
            // message loses its end and not its choices.
            if (top + line_height > panel_bottom - choices_height - 30) break;
            if (!lines[i].empty()) drawn &= port.draw_text(current_slot, lines[i], l.panel_x + 20, top + 3);
        }
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // Counted up from the panel's bottom: with the bottom at 510 and two choices by
            // keyboard the rows start at 380 and 420, and the second ends at 454, above the keys
            // line at 463.
            int top = panel_bottom - choices_height - 50 + l.pitch * static_cast<int>(i);
            Rgb colour = i == highlighted ? highlighted_colour : locked(i) ? locked_colour : choice_colour;
            port.fill(l.panel_x + 20, top, l.base - 80, l.row, colour);
            std::string label = labels[i];
            // Rounded up, so 3,800 ms left shows as 4 and the number never reads 0 while the
            // choice is locked.
            if (locked(i)) label += " (" + std::to_string((left_ms + 999) / 1000) + ")";
            int width = port.text_width(current_slot, label);
            drawn &= port.draw_text(current_slot, label, l.panel_x + (l.panel_width - width) / 2, top + l.row / 2 - 12);
        }
        int keys_width = port.text_width(title_slot, keys_text);
        drawn &= port.draw_text(title_slot, keys_text, l.panel_x + (l.panel_width - keys_width) / 2, panel_bottom - 47);
        port.unlock_screen();
        if (!port.show_frame()) return last_code;
        // Only the first frame is judged by its texts; a failure in a later frame does not close
        // the dialog.
        if (!frame_shown && !drawn) return dialog_not_shown;
        if (!frame_shown) logfile::write_program_line("error_dialog::stop_dialog: takes keys");
        frame_shown = true;

        port.clear_pointer();
        switch (port.take_last_key()) {
            case key_up:
                // Up goes straight to the first choice and Down to the last, which reaches both of
                // two choices; one between them could not be reached by these keys.
                if (!locked(0)) highlighted = 0;
                break;
            case key_down:
                if (!locked(choices.size() - 1)) highlighted = choices.size() - 1;
                break;
            case key_enter:
            case key_keypad_enter: return static_cast<std::uint8_t>(choices[highlighted]);
            case key_escape: return last_code;
            default: break;
        }
    }
}

}  // namespace zelk::error_dialog
