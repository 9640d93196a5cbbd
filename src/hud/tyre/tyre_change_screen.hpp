// The tyre-change screen: the pictures the dial is cut from, painted when a player's car enters a
// tyre change. The banner goes into rows 0 and 25 of the text texture, the hub texts and the
// panels (with the counts of the change) into the dial texture, and the label with the picture of
// the player's button into rows 50/75 (player 0) or 100/125 (player 1) of the text texture. A line
// longer than one cell is painted again a cell further left for each further cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hud/tyre/dial_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view device_past_table = "an input device past the table";
inline constexpr std::string_view tyre_text_too_long = "a tyre change text longer than the text buffer";
inline constexpr std::uint32_t banner_text = 297, hub_text_1 = 298, hub_text_2 = 299, label_text = 300,
                               panel_text_kind = 301, panel_text_count = 302;

// A text of the lexicon with its number appended; past the 1,024-byte buffer (with its end
// mark) it is refused.
Result<std::string> tyre_change_text(std::string_view text, std::int32_t number);
// The text with the race time of `time` (hundredths) after it when asked: the hours from one
// hour on, or always when the language's `always_show_hours` is 1. Refused as above.
Result<std::string> tyre_change_text(std::string_view text, bool with_time, std::uint32_t time,
                                     std::uint32_t always_show_hours);

// The player's control as the name record of its device lists it.
struct ControlRecord {
    std::uint8_t device_kind = 0;      // 0 named set, 1..3 sets 0..2, 4 none
    std::uint8_t named_set = 255;      // the set a kind-0 device names (255 none)
    bool second_flag = false;          // the name record's second flag
    std::array<std::array<std::uint8_t, 2>, 7> bound{};  // (a, b); a = 254: unbound
};
struct ButtonChoice {
    std::uint32_t set = 0, button = 0;
    friend bool operator==(const ButtonChoice&, const ButtonChoice&) = default;
};
// The button picture for the player's first bound control, or none.
std::optional<ButtonChoice> label_button(const ControlRecord& control);

// What the screen paints with: the lexicon, the font (measure, colours, line limit, line height),
// the pool textures (locked as the surface, then copied to the card and given back), fills and
// texts on the locked picture, and the button pictures.
class TyreChangePainter {
  public:
    virtual ~TyreChangePainter() = default;
    virtual Result<std::string> text(std::uint32_t id) = 0;
    virtual std::uint32_t text_width(std::string_view text) = 0;
    virtual std::uint32_t line_height() = 0;
    virtual std::uint32_t space_width() = 0;
    virtual Status lock(std::int32_t texture) = 0;
    virtual void copy_to_card(std::int32_t texture) = 0;
    // The font's colour word 0 or 1.
    virtual void set_colour(std::uint32_t word, std::uint32_t value) = 0;
    virtual void set_line_limit(std::uint32_t limit) = 0;
    virtual Status fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
    virtual Status paint(std::string_view text, std::int32_t x, std::int32_t y) = 0;
    // The button picture's width (none: the set has no picture of it).
    virtual std::optional<std::int32_t> button_width(const ButtonChoice& button) = 0;
    virtual Status paint_button(const ButtonChoice& button, std::int32_t x, std::int32_t y, std::int32_t height) = 0;
};

// The screen's own words of the record the dial reads: the prepared word, the count and the strip
// text; and the players' input slots the request's reference goes to.
struct TyreChangeScreen {
    std::int32_t prepared = 0;
    std::int32_t count = 0;
    std::array<std::uint8_t, 32> strip_text{};
    std::array<std::array<std::uint32_t, 2>, 4> input_slots{};
};
struct TyreChangeRequest {
    std::array<std::uint32_t, 2> reference{};
    std::int32_t count = 0;
    std::uint8_t kind = 0;  // 2 adds the panel's second text
};

// Paints the screen for `player`; `control` is the label player's control (none: no button).
Status draw_tyre_change(std::uint32_t player, const TyreChangeRequest& request, DialRecord& record,
                        TyreChangeScreen& screen, const std::optional<ControlRecord>& control,
                        TyreChangePainter& painter);

}  // namespace zelk::race
