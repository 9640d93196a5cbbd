// The on-screen keyboard drawn over the frame from the text-entry record, and the row of button
// pictures with labels at its foot (also used by the drive's quit question). Coordinates are
// screen pixels of the 800 x 600 menu picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/buttons/button_pictures.hpp"
#include "gfx/owner.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/error.hpp"

namespace zelk::shell {

inline constexpr std::uint32_t keyboard_label_slot = 41;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t panel_colour = 0x0C1238, field_colour = 0x060A22, key_colour = 0x27347A,
                               function_key_colour = 0x1B2560, selected_colour = 0xC8202A;

// A colour as a pixel of a screen of that many bytes a pixel: RGB565 on 16-bit screens.
std::uint32_t screen_colour(std::uint32_t rgb, std::uint32_t bytes_per_pixel);

// The keyboard's fields as one frame draws them, copied out of the text-entry record.
struct KeyboardView {
    bool shift = false;
    std::uint8_t layout = 0;
    std::uint64_t row = 0, column = 0;
    std::string text;
    bool masked = false;                  // a password field: asterisks for the typed bytes
    std::optional<std::int32_t> field_y;  // the edited field's screen y, while its stamp is fresh
};
// None while the keyboard is hidden; the caller holds the text-entry mutex.
std::optional<KeyboardView> keyboard_view(const TextEntry& entry, std::chrono::steady_clock::time_point now);

// The y of the field being edited while its stamp is less than 500 ms old (or in the future).
std::optional<std::int32_t> text_entry_y(const TextEntry& entry, std::chrono::steady_clock::time_point now);

// A label and the control whose button picture goes with it.
struct ButtonHint {
    std::string label;
    std::uint8_t control = 0;
};
struct PlayerHints {
    std::uint8_t pad_kind = 0;
    std::vector<ButtonHint> hints;
};

// What the keyboard and the button row draw with; the screen's own draws onto the locked screen.
class KeyboardCanvas {
  public:
    virtual ~KeyboardCanvas() = default;
    virtual void hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) = 0;
    // The width of Windows-1252 bytes in the screen's current typeface.
    virtual std::int32_t text_width(std::string_view text) = 0;
    virtual Status draw_text(std::uint32_t slot, std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // (top, height) of the text's first visible glyph in the screen's current typeface.
    virtual std::optional<gfx::button_pictures::FirstGlyph> first_glyph_extent(std::string_view text) = 0;
    virtual std::optional<gfx::button_pictures::InkRows> picture_start(std::uint8_t kind,
                                                                       std::uint8_t code) = 0;
    virtual Status draw_button_picture(std::uint8_t kind, std::uint8_t code, std::int32_t x, std::int32_t y,
                                       std::int32_t size) = 0;
};

struct KeyboardPanel {
    std::int32_t x = 0, y = 0, width = 0;
    std::int32_t field_x = 0;
};
// The width of a button row of labels that wide: each label + 34, and 20 between hints.
std::int32_t hint_row_width(std::span<const std::int32_t> label_widths);
// The panel for a hint row (none: no hints) and the edited field's y (none: mid-screen).
KeyboardPanel keyboard_panel(std::optional<std::int32_t> hint_row, std::optional<std::int32_t> field_y);
// The echo: the text (or an asterisk a byte) and the cursor, losing bytes from its start while it
// is 501 pixels wide or more; the cursor is never lost.
std::string keyboard_echo(KeyboardCanvas& canvas, std::string_view text, bool masked);

void draw_keyboard(KeyboardCanvas& canvas, const KeyboardView& view, const std::optional<PlayerHints>& hints);
void draw_button_row(KeyboardCanvas& canvas, std::uint8_t pad_kind, std::span<const ButtonHint> hints,
                     std::int32_t x, std::int32_t y);

}  // namespace zelk::shell
