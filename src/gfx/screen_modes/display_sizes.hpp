// The sizes the screen-mode menu can offer: the monitor's modes and the desktop size (from SDL,
// or from ZELK_MONITOR_SIZES and ZELK_DESKTOP_SIZE in their place), and the candidate sizes
// built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/screen_modes.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"

namespace zelk::gfx {

struct MonitorMode {
    std::uint32_t width = 0, height = 0;
    float refresh = 0;
    friend bool operator==(const MonitorMode&, const MonitorMode&) = default;
};

struct DisplaySizes {
    std::vector<MonitorMode> modes;
    std::uint32_t desktop_flag = 0;  // 1: the desktop size is known
    std::uint32_t desktop_width = 0, desktop_height = 0;
};

// "width x height" (x or X), white space around each part allowed, each part an unsigned
// 32-bit decimal number with an optional leading "+".
std::optional<FrameSize> parse_size(std::string_view text);

// Walks a comma-separated list, giving each piece that parses as a size (at 60 hertz) and
// skipping the others.
class ListedSizes {
public:
    explicit ListedSizes(std::string_view list) : rest_(list) {}
    std::optional<MonitorMode> next_listed_size();

private:
    std::optional<std::string_view> rest_;
};

// The environment's stand-ins when either is set and usable, else SDL's display of the game
// window (the primary display without a screen).
DisplaySizes display_sizes();
// The monitor modes' sizes without zero sides or repeats, ascending by width, then height.
std::vector<FrameSize> unique_sorted_sizes(std::span<const MonitorMode> modes);
// Sizes to offer besides the listed ones: the sorted sizes, then the common sizes that fit the
// known desktop, then the valid custom size; none below 640 x 480, listed or repeated; sorted.
std::vector<FrameSize> screen_size_choices(std::span<const FrameSize> listed, std::span<const FrameSize> sorted,
                                           const DisplaySizes& desktop, const SizeFlagged& custom);

}  // namespace zelk::gfx
