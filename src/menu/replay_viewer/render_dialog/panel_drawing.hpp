// The render dialog's and the render progress screen's panels as what they draw: rectangles in
// their colours and texts at their tops, laid out in panel pixels at a reference height of 600,
// and the placement that scales the panel up on a taller screen. A panel is worked out first and
// painted after, so its places can be read without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error_dialog/dialog_port.hpp"
#include "gfx/scaling/draw_fitted_picture.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

using error_dialog::Rgb;

inline constexpr Rgb backdrop_colour{0x05, 0x08, 0x1A}, panel_colour{0x0C, 0x12, 0x38}, bar_colour{0x27, 0x34, 0x7A},
                     bar_fill_colour{0x30, 0xD0, 0x30}, lit_colour{0xC8, 0x20, 0x2A};
// The typeface slot of every text of the two panels.
inline constexpr int panel_text_slot = 41;

struct PanelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    friend bool operator==(const PanelRect&, const PanelRect&) = default;
};
struct PanelFill {
    PanelRect rect;
    Rgb colour;
};
struct PanelText {
    int x = 0, y = 0;  // the text's top-left corner
    std::string text;
};

// The screen's scale s = max(H / 600, 1) and its logical size W / s by H / s (each at least 1).
struct PanelScale {
    int scale = 1, width = 1, height = 1;
};
PanelScale panel_scale(int screen_width, int screen_height);

struct PanelDrawing {
    std::vector<PanelFill> fills;  // in drawing order, the backdrop first
    std::vector<PanelText> texts;
    PanelRect panel;               // where the panel is drawn, in screen pixels before any scaling
    gfx::FittedPicture placement;  // scaled 1 when the panel is enlarged into its place
};

// The panel's corner and the placement for a panel of pw × ph on the screen: at the top-left
// corner and scaled into pw·s × ph·s centred when s > 1, else centred.
PanelDrawing start_panel(int screen_width, int screen_height, int panel_width, int panel_height);

// A screen point (of the pointer) in panel pixels: floor((x − destination x) / scale) when the
// panel is scaled; the point itself otherwise.
std::pair<int, int> panel_point(const PanelDrawing& drawing, int x, int y);
// The pointer word: bit 0 the button, bits 8-19 the x and 20-31 the y, signed 12-bit each.
struct PointerState {
    bool pressed = false;
    int x = 0, y = 0;
};
PointerState read_pointer_word(std::uint32_t word);

// Paints the panel on the locked screen through the port (colours in the screen's pixel form),
// then enlarges it into its place. False when the screen cannot be locked.
using FitPanel = std::function<void(const gfx::FittedPicture&)>;
bool paint_panel(error_dialog::DialogPort& port, const PanelDrawing& drawing, const FitPanel& fit);

}  // namespace zelk::menu::replay_viewer::render_dialog
