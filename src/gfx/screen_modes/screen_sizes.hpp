// The process's screen sizes behind the screen-size lock: sizes that are not in the size table,
// registered once and named by a key's top byte (entry i is number i + 1), the window size the
// player dragged to, and the sizes the screen-mode choices noted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "draw_calls/frame_record/screen_modes.hpp"

namespace zelk::gfx {

inline constexpr std::size_t registered_size_room = 255;

struct SizeFlagged {
    std::uint32_t flag = 0, width = 0, height = 0;
    friend bool operator==(const SizeFlagged&, const SizeFlagged&) = default;
};

struct ScreenSizes {
    std::vector<FrameSize> registered;
    std::vector<FrameSize> display_sizes;
    std::uint32_t desktop_flag = 0, desktop_width = 0, desktop_height = 0;
    SizeFlagged custom_size;
    SizeFlagged kept_window_size;
    SizeFlagged kept_size_added;
};

// Runs the function with the sizes under the screen-size lock (a poisoned lock is used all the same).
template <typename Function>
auto with_screen_sizes(Function function);
ScreenSizes& screen_sizes_under_lock();
void lock_screen_sizes();
void unlock_screen_sizes(bool panicking);

struct SizeEntry {
    std::uint32_t width, height, code;
};
// The key of a size with the base key's bits 8-23: a listed entry's code, else the number of a
// registered size, registering the size while there is room; none when there is none.
std::optional<std::uint32_t> key_for_size(std::uint32_t base_key, std::span<const SizeEntry> entries,
                                          std::uint32_t width, std::uint32_t height);
// key_for_size over the eight sizes of the table.
std::optional<std::uint32_t> mode_for_size(const ScreenModes& modes, std::uint32_t base_key,
                                           std::uint32_t width, std::uint32_t height);
// The registered size the key's top byte names.
std::optional<FrameSize> registered_mode_entry(std::uint32_t key);
std::size_t registered_size_count();

// Valid (flag 1) with width 320..16384 and height 240..16384; anything else stores flag 0.
void keep_window_size(std::optional<FrameSize> size);
SizeFlagged kept_window_size();
void clear_kept_window_size();

template <typename Function>
auto with_screen_sizes(Function function) {
    struct Unlock {
        int uncaught = std::uncaught_exceptions();
        ~Unlock() { unlock_screen_sizes(std::uncaught_exceptions() > uncaught); }
    };
    lock_screen_sizes();
    Unlock unlock;
    return function(screen_sizes_under_lock());
}

}  // namespace zelk::gfx
