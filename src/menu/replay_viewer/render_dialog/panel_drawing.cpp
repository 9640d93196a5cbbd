/*
 * Places a panel on the screen, paints it and maps the pointer back onto it. On a screen of 1200
 * lines or more the panel is laid out at the top left at its plain size, and a placement describes
 * its whole-number enlargement to the centre; on lower screens it is centred directly. Layout and
 * hit tests both use the plain coordinates, which panel_point recovers.
 */
#include "menu/replay_viewer/render_dialog/panel_drawing.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::menu::replay_viewer::render_dialog {

PanelScale panel_scale(int screen_width, int screen_height) {
    PanelScale scale;
    // Whole division: 1199 lines give 1, 1200 give 2. The lower bounds keep a tiny or zero window
    // from giving a zero scale or size.
    scale.scale = std::max(screen_height / 600, 1);
    scale.width = std::max(screen_width / scale.scale, 1);
    scale.height = std::max(screen_height / scale.scale, 1);
    return scale;
}

PanelDrawing start_panel(int screen_width, int screen_height, int panel_width, int panel_height) {
    const int s = panel_scale(screen_width, screen_height).scale;
    PanelDrawing drawing;
    // Fills are painted in list order, so the backdrop comes first, then the panel, then what the
    // caller adds.
    drawing.fills.push_back({{0, 0, screen_width, screen_height}, backdrop_colour});
    if (s > 1) {
        drawing.panel = {0, 0, panel_width, panel_height};
        gfx::FittedPicture& fit = drawing.placement;
        fit.scale = static_cast<float>(s);
        fit.box_width = panel_width;
        fit.box_height = panel_height;
        // Rounded halves away from zero; the sides are whole multiples, so exact.
        fit.fit_width = static_cast<std::int32_t>(std::lround(static_cast<double>(panel_width) * s));
        fit.fit_height = static_cast<std::int32_t>(std::lround(static_cast<double>(panel_height) * s));
        // A 720 by 456 panel at scale 2 on 2560 by 1440 becomes 1440 by 912 and starts at 560,
        // 264.
        fit.fit_x = (screen_width - fit.fit_width) / 2;
        fit.fit_y = (screen_height - fit.fit_height) / 2;
        fit.scaled = 1;
    } else {
        drawing.panel = {(screen_width - panel_width) / 2, (screen_height - panel_height) / 2, panel_width,
                         panel_height};
    }
    drawing.fills.push_back({drawing.panel, panel_colour});
    return drawing;
}

std::pair<int, int> panel_point(const PanelDrawing& drawing, int x, int y) {
    const gfx::FittedPicture& fit = drawing.placement;
    if (fit.scaled != 1 || fit.scale <= 0) return {x, y};
    // Rounded down and not towards zero: one pixel left of the box at scale 2 is -0.5, which must
    // become -1 and not 0, a point inside.
    return {static_cast<int>(std::floor((x - fit.fit_x) / fit.scale)),
            static_cast<int>(std::floor((y - fit.fit_y) / fit.scale))};
}

PointerState read_pointer_word(std::uint32_t word) {
    const auto axis = [word](int shift) {
        // Each axis is a signed 12-bit number, so 0xFFF reads as -1 and the range is -2048 to
        // 2047.
        const auto value = static_cast<int>((word >> shift) & 0xFFF);
        return value >= 0x800 ? value - 0x1000 : value;
    };
    return {(word & 1) != 0, axis(8), axis(20)};
}

bool paint_panel(error_dialog::DialogPort& port, const PanelDrawing& drawing, const FitPanel& fit) {
    if (!port.lock_screen(1)) return false;
    for (const PanelFill& fill : drawing.fills)
        port.fill(fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height, fill.colour);
    for (const PanelText& text : drawing.texts) (void)port.draw_text(panel_text_slot, text.text, text.x, text.y);
    // The enlarging comes after the texts, so that they grow with the panel, and before the screen
    // is unlocked.
    if (drawing.placement.scaled == 1 && fit) fit(drawing.placement);
    port.unlock_screen();
    return true;
}

}  // namespace zelk::menu::replay_viewer::render_dialog
