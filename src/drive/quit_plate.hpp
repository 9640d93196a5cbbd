// The quit question's plate over each frame while the question is open: without a prepared
// question, the pad's yes/no hints on a strip at 27 % of the screen's height; with one, the
// question's text with the pad's button pictures in place of its answer letters, laid out at the
// plate font's own size, stretched to the screen and the pictures drawn over it at full size.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/on_screen_keyboard/osk_draw.hpp"

namespace zelk::drive {

// The plate's colour: 2183 on a 16-bit screen, 791096 on a 32-bit one.
inline constexpr std::uint32_t plate_colour = 0x0C1238;

// What the race loop prepares when the question opens: the answers' pictures, the question's
// text, where its answer letters stand, the answer count (2 or 3) and the pad's device kind.
struct PreparedQuestion {
    std::array<std::uint8_t, 3> pictures{};
    std::string text;
    std::vector<std::size_t> letters;
    std::uint32_t count = 2;
    std::uint8_t device_kind = 0;
};

// The locked screen the plate draws on: the plate font's line height and the blank's width, and
// the stretch of a region in place, its top left corner kept.
class PlateCanvas : public shell::KeyboardCanvas {
  public:
    virtual std::int32_t line_height() = 0;
    virtual void scaled_region(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               std::int32_t new_width, std::int32_t new_height) = 0;
};

struct PlateScreen {
    std::int32_t width = 800, height = 600;
};

// The yes/no hints' plate (nothing without hints).
void draw_hint_plate(PlateCanvas& canvas, const PlateScreen& screen, const std::optional<shell::PlayerHints>& hints);

// The prepared question's plate.
void draw_question_plate(PlateCanvas& canvas, const PlateScreen& screen, const PreparedQuestion& question);

}  // namespace zelk::drive
