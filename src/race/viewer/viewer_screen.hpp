// The viewer screen record: 1,640 bytes built once with the session, read by byte ranges. It holds
// the cameras' names (47 text ids and a zero word), the panel's rectangles, the focus rectangle,
// the last drawn panel piece's rectangles, 35 picture entries of the panel sheet, five constants,
// the byte positions of the nine option pictures, the capture flag and the capture folder and
// picture name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::viewer_screen_store {

inline constexpr std::size_t record_size = 1640;
// The panel pieces drawn from a texture keep the last one's screen and source rectangles at 240
// and 256; the constants hold the pieces' scales from 840 (a texel, a layout pixel across and
// down).
// The render button's picture entry.
inline constexpr std::size_t render_button_picture = 14;
inline constexpr std::size_t camera_names = 0, camera_count = 47, panel_rectangles = 96, focus_rectangle = 224,
                             placed_screen = 240, placed_source = 256, picture_entries = 272, picture_count = 35,
                             constants = 832, option_pictures = 852, capture_flag = 888, capture_folder = 892,
                             capture_pattern = 896;
inline constexpr std::string_view past_record_end = "past the end of a record";
using ScreenRecord = Image<record_size>;

static_assert(record_size == replay_v2::viewer_screen_size);

ScreenRecord initial_screen_record();
// The replay cell's viewer screen record, built with its first contents on first use.
ScreenRecord& screen_record(replay_v2::ReplayCell& cell);

// The bytes at the offset, or "past the end of a record" when they pass byte 1,640.
Result<std::span<const std::uint8_t>> read_screen_bytes(const ScreenRecord& record, std::uint64_t offset,
                                                        std::uint64_t length);

// Word n of the record as a text id; a refusal ends the program ("a camera's name").
std::uint16_t camera_name(const ScreenRecord& record, std::uint64_t n);

}  // namespace zelk::race::viewer_screen_store
