/*
 * Draws the on-screen keyboard through a KeyboardCanvas, so the layout arithmetic here does not
 * depend on the real screen. keyboard_view copies the shared text-entry record into a
 * KeyboardView, keyboard_panel places the panel from the hint row's width and the edited field's
 * y, and draw_keyboard then paints panel, field, echo, keys and button row in that order. Later
 * fills cover earlier ones, so the order matters. A text or picture that fails to draw is logged
 * and the rest still goes on.
 */
#include "shell/on_screen_keyboard/osk_draw.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "shell/on_screen_keyboard/osk_layouts.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {
namespace {

constexpr std::int32_t menu_width = 800;
constexpr std::int32_t panel_rows = 300, bare_panel_width = 540, field_width = 516, field_rows = 32;
// The keys' width is 4 more than the field's because each key leaves a 4-pixel gap on its right;
// the last gap falls outside, so ten keys end level with the field at 516.
constexpr std::int32_t keys_width = 520, key_rows = 36, row_pitch = 40;
// The first width that is too wide: an echo of 500 drawn 8 pixels into the 516-pixel field leaves
// 8 free on the right.
constexpr std::int32_t widest_echo = 501;
constexpr std::int32_t picture_size = 32, label_gap = 34, hint_gap = 20;
constexpr auto fresh_stamp = std::chrono::milliseconds(500);

// A missing stamp is never fresh, and one exactly 500 ms old no longer is, so a state lasts only
// while its owner keeps stamping it.
bool fresh(const std::optional<std::chrono::steady_clock::time_point>& stamp,
           std::chrono::steady_clock::time_point now) {
    return stamp && now - *stamp < fresh_stamp;
}

void fill(KeyboardCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows,
          std::uint32_t rgb) {
    for (std::int32_t i = 0; i < rows; ++i) canvas.hline(x, y + i, width, rgb);
}

void draw_or_log(KeyboardCanvas& canvas, std::int32_t x, std::int32_t y, std::string_view text,
                 std::string_view failure) {
    if (Status drawn = canvas.draw_text(keyboard_label_slot, x, y, text); !drawn) {
        logfile::write_program_line(std::string(failure) + debug_form(drawn.error()));
    }
}

void draw_keys(KeyboardCanvas& canvas, const KeyboardView& view, const KeyboardPanel& panel) {
    for (std::uint64_t row = 0; row < osk::row_count; ++row) {
        const std::int32_t top = panel.y + 52 + row_pitch * static_cast<std::int32_t>(row);
        const auto keys = static_cast<std::int32_t>(osk::keys_in_row(row));
        // Ten keys give a pitch of 52 and a width of 48; the six function keys give 520 / 6 = 86
        // and 82, the remainder being left at the right. Row tops run from 52 to 212 below the
        // panel's top, so the last row ends at 248, clear of the button row at 258.
        const std::int32_t pitch = keys_width / keys, width = pitch - 4;
        for (std::int32_t column = 0; column < keys; ++column) {
            const std::int32_t left = panel.field_x + column * pitch;
            const bool selected = row == view.row && static_cast<std::uint64_t>(column) == view.column;
            // Selection is tested first, so a selected function key shows the selected colour.
            const std::uint32_t colour = selected                   ? selected_colour
                                         : row == osk::function_row ? function_key_colour
                                                                    : key_colour;
            fill(canvas, left, top, width, key_rows, colour);
            const std::string label =
                osk::key_label(view.layout, row, static_cast<std::uint64_t>(column), view.shift);
            draw_or_log(canvas, left + (width - canvas.text_width(label)) / 2, top + 6, label,
                        "osk: not drawn: ");
        }
    }
}

}  // namespace

// RGB565 keeps the top 5, 6 and 5 bits of red, green and blue: 0xC8202A becomes 25 << 11 | 8 << 5
// | 5 = 0xC905. Other pixel sizes take the colour unchanged.
std::uint32_t screen_colour(std::uint32_t rgb, std::uint32_t bytes_per_pixel) {
    if (bytes_per_pixel != 2) return rgb;
    const std::uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
}

std::optional<std::int32_t> text_entry_y(const TextEntry& entry, std::chrono::steady_clock::time_point now) {
    if (!fresh(entry.text_entry_at, now)) return std::nullopt;
    return entry.text_entry_y;
}

// The text is copied too, so the caller can release the mutex before the slower drawing starts.
// The optional shift doubles as the visibility flag, which is why it is tested before it is read.
std::optional<KeyboardView> keyboard_view(const TextEntry& entry, std::chrono::steady_clock::time_point now) {
    if (!entry.keyboard_shift) return std::nullopt;
    KeyboardView view;
    view.shift = *entry.keyboard_shift;
    view.layout = entry.keyboard_layout;
    view.row = entry.keyboard_row;
    view.column = entry.keyboard_column;
    view.text = entry.keyboard_text;
    view.masked = fresh(entry.masked_entry_at, now);
    view.field_y = text_entry_y(entry, now);
    return view;
}

std::int32_t hint_row_width(std::span<const std::int32_t> label_widths) {
    // Without this an empty row would come out as -20, from the count - 1 gaps below.
    if (label_widths.empty()) return 0;
    const std::int32_t labels = std::accumulate(label_widths.begin(), label_widths.end(), 0);
    const auto count = static_cast<std::int32_t>(label_widths.size());
    // Labels 50 and 60 wide give 110 + 68 + 20 = 198. draw_button_row must advance by the same 34
    // + 20 a hint, or the row would no longer be centred.
    return labels + label_gap * count + hint_gap * (count - 1);
}

KeyboardPanel keyboard_panel(std::optional<std::int32_t> hint_row, std::optional<std::int32_t> field_y) {
    KeyboardPanel panel;
    // A hint row up to 516 wide gives the same 540 as no hints; a row of 600 gives 624 and x = 88.
    panel.width = hint_row ? std::max(*hint_row, field_width) + 24 : bare_panel_width;
    panel.x = (menu_width - panel.width) / 2;
    panel.y = 300;
    // The panel is 300 rows high. A field at y = 200 passes (536 < 593) and puts the panel at 236;
    // one at 400 fails and puts it at 82, ending at 382, above the field. The floor of 326 keeps
    // the panel's top at 8 or lower on the screen.
    if (field_y) {
        // Below the field when the keyboard fits there, else above it.
        panel.y = *field_y + 336 < 593 ? *field_y + 36 : std::max(*field_y, 326) - 318;
    }
    panel.field_x = panel.x + (panel.width - field_width) / 2;
    return panel;
}

std::string keyboard_echo(KeyboardCanvas& canvas, std::string_view text, bool masked) {
    std::string echo = masked ? std::string(text.size(), '*') : std::string(text);
    echo.push_back('_');
    std::size_t start = 0;
    // The last byte is the cursor, so stopping one short of the end keeps it even when nothing
    // else fits. The remainder is measured again after each dropped byte, as glyph widths may
    // differ.
    while (start + 1 < echo.size() &&
           canvas.text_width(std::string_view(echo).substr(start)) >= widest_echo) {
        ++start;
    }
    return echo.substr(start);
}

void draw_keyboard(KeyboardCanvas& canvas, const KeyboardView& view,
                   const std::optional<PlayerHints>& hints) {
    // Set only when there are hints, so it also guards the use of hints at the end.
    std::optional<std::int32_t> hint_row;
    if (hints && !hints->hints.empty()) {
        std::vector<std::int32_t> widths;
        for (const ButtonHint& hint : hints->hints) widths.push_back(canvas.text_width(hint.label));
        hint_row = hint_row_width(widths);
    }
    const KeyboardPanel panel = keyboard_panel(hint_row, view.field_y);
    fill(canvas, panel.x, panel.y, panel.width, panel_rows, panel_colour);
    fill(canvas, panel.field_x, panel.y + 12, field_width, field_rows, field_colour);
    draw_or_log(canvas, panel.field_x + 8, panel.y + 16, keyboard_echo(canvas, view.text, view.masked),
                "osk: echo not drawn: ");
    draw_keys(canvas, view, panel);
    if (hint_row) {
        draw_button_row(canvas, hints->pad_kind, hints->hints, panel.x + (panel.width - *hint_row) / 2,
                        panel.y + 258);
    }
}

void draw_button_row(KeyboardCanvas& canvas, std::uint8_t pad_kind, std::span<const ButtonHint> hints,
                     std::int32_t x, std::int32_t y) {
    // The row's centre line runs through the middle of a capital letter.
    const std::optional<gfx::button_pictures::FirstGlyph> extent = canvas.first_glyph_extent("H");
    // Without a measurable glyph the centre falls back to 20 below y.
    const std::int32_t centre = extent ? extent->top + (y + 4) + extent->height / 2 : y + 20;
    for (const ButtonHint& hint : hints) {
        std::int32_t half = picture_size / 2;
        if (std::optional<gfx::button_pictures::InkRows> ink = canvas.picture_start(pad_kind, hint.control)) {
            // The ink rows count as fractions of the picture's height, so this is the middle of
            // the visible ink: 0.25 and 0.75 give 16, the same as the default half. Subtracting it
            // puts the ink, not the picture's frame, on the centre line.
            half = math::saturating_i32(
                std::round(static_cast<double>(ink->top + ink->bottom) * picture_size * 0.5));
        }
        if (Status drawn = canvas.draw_button_picture(pad_kind, hint.control, x, centre - half, picture_size);
            !drawn) {
            logfile::write_program_line("osk: not drawn: " + debug_form(drawn.error()));
        }
        draw_or_log(canvas, x + label_gap, y + 4, hint.label, "osk: not drawn: ");
        // 54 is the label gap of 34 plus the 20 between hints.
        x += canvas.text_width(hint.label) + 54;
    }
}

}  // namespace zelk::shell
