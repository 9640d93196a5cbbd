// The readers and writers of the options document's `display` table, over its TOML values.
#pragma once

#include <cstdint>

#include "zelk/core/options/display.hpp"
#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

Read<Display> read_display(const Value& value);
void write_display(Table& document, const Display& display);

Read<FrameLimit> read_frame_limit(const Value& value);
Read<std::uint32_t> read_render_scale(const Value& value);
Read<PointerKind> read_pointer(const Value& value);
void write_pointer(Table& table, PointerKind pointer);
void write_video(Table& display, const VideoChoices& video);
// A pair [width, height], as `race_size` and the video's `size` give it.
Read<Size> read_size(const Value& value);

}  // namespace zelk::options::document

namespace zelk::options::video {

// The `video` value of the display table.
document::Read<document::VideoChoices> read_render_options(const document::Value& value);

}  // namespace zelk::options::video
