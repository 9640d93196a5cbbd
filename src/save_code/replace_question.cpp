/*
 * Asks whether a code may replace this machine's state, and blocks in its own frame loop until
 * there is an answer. The rows' texts are built once before the loop; each frame then draws them
 * with the current choice and takes one key. Drawing happens between lock_screen and
 * unlock_screen, and the frame is shown only after the unlock.
 */
#include "save_code/replace_question.hpp"

#include <array>
#include <string>
#include <vector>

#include "save_code/page_text.hpp"
#include "strings/language_text.hpp"

namespace zelk::save_code {
namespace {

namespace question_key {
constexpr std::uint8_t escape = 1, enter = 28, keypad_enter = 96, up = 102, down = 107;
}  // namespace question_key

constexpr std::uint32_t question_background = 0x05081A, panel_colour = 0x0C1238, button_colour = 0x27347A,
                        selected_colour = 0xC8202A;
// Entry r here, in row_labels and in both summaries' cells makes up one row, so a change of order
// or count must be made in all of them.
constexpr std::array<std::int32_t, 5> row_lines{137, 167, 197, 227, 257};
constexpr std::array<strings::TextId, 5> row_labels{text_id::row_made, text_id::row_program, text_id::row_games,
                                                    text_id::row_setups, text_id::row_best};

// Three lists of equal length, indexed by row.
struct QuestionRows {
    std::vector<std::string> labels, code, now;
};

void draw_question(QuestionContext& context, const QuestionRows& rows, bool yes_selected) {
    gfx::GfxOwner& screen = *context.screen;
    const auto [width, height] = context.ports.screen_size();
    const QuestionColumns columns = question_columns(width);
    // The same split as in question_columns, which gives the places while this gives the widths. A
    // screen 640 wide has w = 576, c = 172 and h = 202, so the columns start at 32, 204 and 406.
    const std::int32_t w = width - 64, c = 3 * w / 10, h = (w - c) / 2;
    const auto text = [&](strings::TextId id) { return page_text(context.language, id); };

    page_fill(screen, 0, 0, width, height, question_background);
    page_fill(screen, 16, 16, width - 32, height - 32, panel_colour);
    draw_line_text(screen, text(text_id::confirm_title), 32, 47);
    draw_line_text(screen, text(text_id::in_code), columns.code, 107);
    draw_line_text(screen, text(text_id::now), columns.now, 107);
    for (std::size_t r = 0; r < row_lines.size(); ++r) {
        // The 8 pixels taken off keep a shortened cell apart from the next column.
        draw_line_text(screen, fit_text(screen, rows.labels[r], c - 8), columns.label, row_lines[r]);
        draw_line_text(screen, fit_text(screen, rows.code[r], h - 8), columns.code, row_lines[r]);
        draw_line_text(screen, fit_text(screen, rows.now[r], h - 8), columns.now, row_lines[r]);
    }
    draw_wrapped_text(screen, text(text_id::note), 32, 295, w, 90);
    const QuestionButtons buttons = question_buttons(height, context.touch);
    // The two flags are opposites, so exactly one button has the selected colour.
    const std::array<std::pair<strings::TextId, bool>, 2> shown{{{text_id::yes, yes_selected}, {text_id::no, !yes_selected}}};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::int32_t top = buttons.yes_top + static_cast<std::int32_t>(k) * buttons.step;
        page_fill(screen, 32, top, w, buttons.height, shown[k].second ? selected_colour : button_colour);
        draw_centred_text(screen, text(shown[k].first), 32, w, top + buttons.height / 2);
    }
    draw_centred_text(screen, fit_text(screen, text(text_id::confirm_keys), w), 0, width, height - 47);
}

}  // namespace

// On a screen 480 high the touch buttons start at 254 and 332 and end at 382; the others start at
// 334 and 372 and end at 404, above the keys line at 433.
QuestionButtons question_buttons(std::int32_t screen_height, bool touch) {
    return touch ? QuestionButtons{screen_height - 226, 78, 50} : QuestionButtons{screen_height - 146, 38, 32};
}

QuestionColumns question_columns(std::int32_t screen_width) {
    const std::int32_t w = screen_width - 64, c = 3 * w / 10, h = (w - c) / 2;
    return {32, 32 + c, 32 + c + h};
}

ReplaceAnswer ask_replace(QuestionContext& context, const SavesSummary& code, const SavesSummary& now) {
    ScanPorts& ports = context.ports;
    const std::string not_held = page_text(context.language, text_id::not_held);
    const auto code_cells = summary_cells(code), now_cells = summary_cells(now);
    const TextById text_of = [&](std::uint16_t id) { return language::added_text_of(context.language, id); };
    QuestionRows rows;
    for (std::size_t r = 0; r < row_labels.size(); ++r) {
        NamedTexts row = named_texts(text_of, row_labels[r], not_held, code_cells[r], now_cells[r]);
        rows.labels.push_back(std::move(row.label));
        rows.code.push_back(std::move(row.first));
        rows.now.push_back(std::move(row.second));
    }
    // Keys pressed before the question appeared must not answer it.
    ports.clear_keys();
    // Starting on "no" means that enter alone keeps the state.
    bool yes_selected = false;
    for (;;) {
        ports.follow_window();
        if (ports.quit()) return ReplaceAnswer::keep;
        // A failed lock returns at once, with nothing drawn and no unlock.
        if (!ports.lock_screen()) return ReplaceAnswer::keep;
        draw_question(context, rows, yes_selected);
        ports.unlock_screen();
        if (!ports.show_frame()) return ReplaceAnswer::keep;
        ports.clear_menu_signal();
        switch (ports.take_key()) {
            // Up and down set the choice outright, so repeating one does not wrap round to the
            // other button.
            case question_key::up: yes_selected = true; break;
            case question_key::down: yes_selected = false; break;
            case question_key::enter:
            case question_key::keypad_enter: return yes_selected ? ReplaceAnswer::replace : ReplaceAnswer::keep;
            case question_key::escape: return ReplaceAnswer::keep;
            default: break;
        }
    }
}

}  // namespace zelk::save_code
