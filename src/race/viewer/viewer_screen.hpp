// The viewer screen record: 1,640 bytes built once with the session, read by byte ranges. It holds
// the cameras' names (47 text ids and a zero word), the panel's rectangles, the focus rectangle,
// 35 picture entries of the panel sheet, five constants, the byte positions of the nine option
// pictures, the capture flag and the capture folder and picture name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::viewer_screen_store {

inline constexpr std::size_t record_size = 1640;
inline constexpr std::size_t camera_names = 0, camera_count = 47, panel_rectangles = 96, focus_rectangle = 224,
                             picture_entries = 240, picture_count = 35, constants = 800, option_pictures = 820,
                             capture_flag = 856, capture_folder = 860, capture_pattern = 864;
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
