// The render dialog on the screen: six rows of choices (size, frames a second, part, quality,
// encoder, sound), the folder and file of the video, the note when there is no ffmpeg, the render
// and cancel buttons and the key hint, on a panel scaled up on taller screens; and its loop, on
// the keys and the pointer, until the player renders or cancels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "menu/replay_viewer/render_dialog/dialog_choices.hpp"
#include "menu/replay_viewer/render_dialog/panel_drawing.hpp"
#include "menu/replay_viewer/render_dialog/progress_screen.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

// The added text of an id, as UTF-8.
using AddedText = std::function<std::string(std::uint16_t id)>;

struct DialogPlace {
    std::string folder, file;
    bool no_ffmpeg = false;  // the note that the frames are saved as numbered pictures
};

struct DialogDrawing {
    PanelDrawing drawing;
    std::array<PanelRect, 8> targets;  // the six value rows' bars, then render and cancel
};

DialogDrawing dialog_drawing(int screen_width, int screen_height, bool touch, const RenderDialogState& state,
                             const DialogPlace& place, const AddedText& text, const TextWidth& width);

// What the dialog opens on besides its port: the offered lists, the pointer word (none: no
// pointer) and the enlarging of the panel.
struct DialogOpening {
    bool has_marks = false;
    DialogPlace place;
    std::vector<FrameSize> sizes;
    std::vector<std::uint32_t> rates;
    std::function<std::uint32_t()> pointer;
    FitPanel fit;
};

// Runs the dialog from the kept choices to its end; the confirmed choices (kept again in the
// options), or none when it was cancelled, the window closed or the screen could not be drawn.
std::optional<RenderDialogState> choose(error_dialog::DialogPort& port, const DialogOpening& opening);

}  // namespace zelk::menu::replay_viewer::render_dialog
