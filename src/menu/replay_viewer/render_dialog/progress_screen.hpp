// The render job's progress screen: the title, the video's file line, the bar filled to the
// percent, the status and speed lines, and the cancel button, on a panel scaled up on taller
// screens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "menu/replay_viewer/render_dialog/panel_drawing.hpp"
#include "race/viewer/render_job.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

// The drawn width of a text in the panels' typeface.
using TextWidth = std::function<int(std::string_view text)>;

struct ProgressTexts {
    std::string title;   // "Rendering the video"
    std::string cancel;  // "cancel"
};

struct ProgressDrawing {
    PanelDrawing drawing;
    PanelRect cancel;  // in panel pixels, the pointer's target
};

ProgressDrawing progress_drawing(int screen_width, int screen_height, bool touch, const viewer::JobScreen& screen,
                                 const ProgressTexts& texts, const TextWidth& width);

// The job's window over the game's own: its events, its close, the drawing through the port, the
// frame shown, the last key and the pointer word (none: no pointer).
viewer::JobWindow progress_window(error_dialog::DialogPort& port, FitPanel fit,
                                  std::function<std::uint32_t()> pointer);

}  // namespace zelk::menu::replay_viewer::render_dialog
