// The replay viewer's render dialog: its rows, the keys that move between them and change their
// values, and the stepping of each value.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zelk::race::render_dialog {

using FrameSize = std::pair<std::uint32_t, std::uint32_t>;

enum Row : std::uint8_t { size_row, fps_row, part_row, quality_row, encoder_row, sound_row, render_button, cancel_button };
enum Key : std::uint8_t { key_up, key_down, key_left, key_right, key_confirm, key_cancel };
enum class KeyResult : std::uint8_t { GoOn = 0, Render = 1, Cancel = 2 };
// Which key hint line the dialog shows.
enum class KeyHint : std::uint8_t { Values, Buttons };

struct RenderDialogState {
    std::uint8_t row = size_row;
    std::vector<FrameSize> sizes;
    std::optional<FrameSize> size;  // none: the race screen's size
    std::vector<std::uint32_t> fps_list;
    std::uint32_t fps = 60;
    std::uint8_t part = 0;  // 0 the whole replay, 1 from here to the end, 2 between the marks
    bool has_marks = false;
    std::uint8_t quality = 2;  // 0 low .. 3 best
    std::uint8_t encoder = 0;  // 0 automatic, 1 software
    bool sound = true;
};

std::pair<KeyResult, KeyHint> handle_key(RenderDialogState& state, std::uint8_t key);
// Steps the value of a row (0 size .. 5 sound) one place on; every list wraps.
void step_value(RenderDialogState& state, std::uint8_t item, bool forward);

}  // namespace zelk::race::render_dialog
