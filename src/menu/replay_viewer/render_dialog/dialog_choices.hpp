// The render dialog's choices as the options keep them: the dialog's starting choices read from
// the kept ones (a missing or bad value is the default) and the kept ones made from the choices
// the player confirmed (a default is kept as absent), and the size and rate lists it offers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "race/render_dialog/render_dialog.hpp"
#include "saves/kept_video_choices.hpp"
#include "zelk/core/options/display.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

using race::render_dialog::FrameSize;
using race::render_dialog::RenderDialogState;

// High quality, the automatic encoder, 60 frames a second, the screen's size and sound on,
// unless kept otherwise; the whole replay, the render button selected. The lists are the
// offered ones with the kept size and rate added where missing (sorted, no repeats).
RenderDialogState starting_choices(const saves::options_state::KeptVideoChoices& kept, bool has_marks,
                                   std::vector<FrameSize> sizes, std::vector<std::uint32_t> rates);
options::document::VideoChoices kept_of(const RenderDialogState& state);
// Replaces the options' kept video choices whole.
void keep_video_choices(const options::document::VideoChoices& choices);

// The sizes to offer: the monitor's mode sizes, the common sizes within the desktop and the
// options' custom size (each at least 640 × 480), by width, then height, without repeats.
std::vector<FrameSize> offered_sizes();
// The frame limits' fixed rates for the display's refresh and its own rate (60 when unknown or
// outside 24..1000 Hz), with 30 and 60, ascending without repeats.
std::vector<std::uint32_t> offered_rates(std::optional<double> refresh);
// The display's refresh: its mode of the desktop's size, else its first mode that gives one.
std::optional<double> display_refresh();

}  // namespace zelk::menu::replay_viewer::render_dialog
