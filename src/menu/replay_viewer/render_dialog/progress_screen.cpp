/*
 * Lays out a render job's progress as coloured fills and texts, and binds that layout to the
 * callbacks of a job window. Each draw works the layout out afresh from the port's current size
 * and touch mode and stores it in a shared record. The cancel test reads the same record, so a
 * press is judged against the panel last drawn; before the first draw its rectangle is empty and
 * holds no point.
 */
#include "menu/replay_viewer/render_dialog/progress_screen.hpp"

#include <algorithm>
#include <memory>

namespace zelk::menu::replay_viewer::render_dialog {

namespace {
constexpr std::uint16_t progress_title_text = 0x2100, progress_cancel_text = 0x205B;
}

ProgressDrawing progress_drawing(int screen_width, int screen_height, bool touch, const viewer::JobScreen& screen,
                                 const ProgressTexts& texts, const TextWidth& width) {
    const PanelScale scale = panel_scale(screen_width, screen_height);
    // Scaling leaves a logical height of at least 600 on screens that high, so the compact rows
    // serve only screens under 560 pixels.
    const bool tall = scale.height >= 560;
    const int lh = tall ? 38 : 32, ls = tall ? 30 : 26;
    const int bh = touch ? 50 : lh - 6;
    const int pw = std::min(scale.width, 760) - 40;
    // Must cover the rows placed below: tall without touch gives 32 + 38 + 180 + 46 = 296, and the
    // button ends at 279.
    const int ph = bh + lh + 6 * ls + 46;
    const int iw = pw - 40;

    ProgressDrawing out;
    out.drawing = start_panel(screen_width, screen_height, pw, ph);
    PanelDrawing& d = out.drawing;
    const int px = d.panel.x, py = d.panel.y;
    const auto text_top = [ls](int row_top) { return row_top + ls / 2 - 12; };
    const auto centred = [&](const std::string& text, int top) {
        d.texts.push_back({px + (pw - width(text)) / 2, top, text});
    };

    const int title = py + 20, file = title + 2 * ls, bar = title + 4 * ls;
    const int status = bar + lh, speed = status + ls, button = speed + ls + lh / 4;
    d.texts.push_back({px + 20, text_top(title), texts.title});
    d.texts.push_back({px + 20, text_top(file), screen.file_line});
    d.fills.push_back({{px + 20, bar, iw, lh - 8}, bar_colour});
    // Clamped so the fill stays within the bar; at iw = 680, 50 percent fills 340 pixels and 0.1
    // percent rounds down to no fill.
    const double percent = std::clamp(screen.bar_percent, 0.0, 100.0);
    const int filled = static_cast<int>(iw * percent / 100.0);
    if (filled > 0) d.fills.push_back({{px + 20, bar, filled, lh - 8}, bar_fill_colour});
    centred(screen.status, text_top(status));
    // The row stays reserved without a speed, so the button keeps its place.
    if (screen.speed) centred(*screen.speed, text_top(speed));
    out.cancel = {px + 20, button, iw, bh};
    d.fills.push_back({out.cancel, lit_colour});
    centred(texts.cancel, button + bh / 2 - 12);
    return out;
}

// The callbacks hold the port by reference, so it must outlive the returned window.
viewer::JobWindow progress_window(error_dialog::DialogPort& port, FitPanel fit,
                                  std::function<std::uint32_t()> pointer) {
    // The last drawing's cancel button and placement, for the pointer's press.
    auto last = std::make_shared<ProgressDrawing>();
    viewer::JobWindow window;
    window.quit_asked = [&port] {
        port.follow_window();
        return port.quit_requested();
    };
    const ProgressTexts texts{port.added_text(progress_title_text), port.added_text(progress_cancel_text)};
    window.draw = [&port, fit = std::move(fit), last, texts](const viewer::JobScreen& screen) {
        *last = progress_drawing(port.window_width(), port.window_height(), port.touch_mode(), screen, texts,
                                 [&port](std::string_view text) { return port.text_width(panel_text_slot, text); });
        return paint_panel(port, last->drawing, fit);
    };
    window.show = [&port] { return port.show_frame(); };
    window.take_key = [&port] { return port.take_last_key(); };
    window.pointer = std::move(pointer);
    window.in_cancel = [last](std::int32_t x, std::int32_t y) {
        const auto [px, py] = panel_point(last->drawing, x, y);
        return last->cancel.holds(px, py);
    };
    return window;
}

}  // namespace zelk::menu::replay_viewer::render_dialog
