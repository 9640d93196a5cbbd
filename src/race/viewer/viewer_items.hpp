// The pictures of the viewer panel's 28 items on the panel's picture sheet: fixed entries of the
// viewer screen record, or for four items one of the option pictures chosen by the current
// block's camera entry (items 14, 16 and 24) or by its layout diagram (item 15); and the panel's
// 16-byte reads of its layout data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "race/viewer/camera_table.hpp"
#include "race/viewer/viewer_screen.hpp"

namespace zelk::race::viewer {

inline constexpr std::uint32_t item_count = 28;
inline constexpr std::string_view item_past_list = "a viewer item past the 28";
inline constexpr std::string_view camera_byte_past_pictures = "a camera byte past the switch pictures";

// x, y, width and height on the sheet; a negative width draws the picture mirrored.
using PictureEntry = std::array<std::int32_t, 4>;

Result<PictureEntry> viewer_item(replay_v2::ReplayCell& cell, std::uint32_t item, const CameraKindOf& camera_kind);
// Option picture k (0..8) by the byte position the record keeps for it.
Result<PictureEntry> option_picture(const viewer_screen_store::ScreenRecord& record, std::uint32_t k);
// The render button's picture.
Result<PictureEntry> render_button_picture(const viewer_screen_store::ScreenRecord& record);

// 16 bytes at the offset, checked against the source's length first, then read one at a time.
Result<std::array<std::uint8_t, 16>> read_placement(std::span<const std::uint8_t> source, std::uint64_t offset);
// Four i32 (x, y, width, height: a picture entry or a panel rectangle) of the viewer screen
// record, read with `read_placement`.
Result<PictureEntry> placement_at(const viewer_screen_store::ScreenRecord& record, std::uint64_t offset);

}  // namespace zelk::race::viewer
