/*
 * Holds the process-wide record of screen sizes behind one lock and gives sizes outside the mode
 * table a number that fits into a mode key. key_for_size hands out the numbers and
 * registered_mode_entry turns them back into sizes. The kept window size lives in the same record,
 * with a flag that tells whether it counts.
 */
#include "gfx/screen_modes/screen_sizes.hpp"

#include <exception>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::gfx {

namespace {

PoisonLock sizes_lock;
ScreenSizes sizes;

constexpr bool window_size_in_bounds(FrameSize size) {
    // Both ends are included. The lower limits are below the 640 x 480 of screen_size_choices,
    // which a kept size does not pass through.
    return size.width >= 320 && size.width <= 16384 && size.height >= 240 && size.height <= 16384;
}

}  // namespace

// Takes no lock itself: the caller must hold it from lock_screen_sizes until it is done with the
// reference.
ScreenSizes& screen_sizes_under_lock() {
    return sizes;
}
void lock_screen_sizes() {
    sizes_lock.lock();
}
void unlock_screen_sizes(bool panicking) {
    sizes_lock.unlock(panicking);
}

std::optional<std::uint32_t> key_for_size(std::uint32_t base_key, std::span<const SizeEntry> entries,
                                          std::uint32_t width, std::uint32_t height) {
    // Clears the size code and any registered number of the base key, so that one of the two can
    // be set afresh.
    const std::uint32_t bits = base_key & 0xFFFF00;
    for (const SizeEntry& entry : entries) {
        if (entry.width == width && entry.height == height) return bits | entry.code;
    }
    return with_screen_sizes([&](ScreenSizes& s) -> std::optional<std::uint32_t> {
        const FrameSize size{width, height};
        std::size_t i = 0;
        while (i < s.registered.size() && s.registered[i] != size) ++i;
        if (i == s.registered.size()) {
            // The number must fit into the key's top eight bits, so the room may not exceed 255.
            if (s.registered.size() >= registered_size_room) return std::nullopt;
            s.registered.push_back(size);
        }
        // Numbers start at 1 because 0 means a table size: base 0x301802 and the third registered
        // size give 0x03301800. Entries must keep their places, or keys already given out would
        // name other sizes.
        return bits | static_cast<std::uint32_t>(i + 1) << 24;
    });
}

std::optional<std::uint32_t> mode_for_size(const ScreenModes& modes, std::uint32_t base_key,
                                           std::uint32_t width, std::uint32_t height) {
    std::vector<SizeEntry> entries;
    for (std::size_t i = 0; i < size_pairs.count; ++i) {
        const std::uint32_t word = mode_table_dword(modes.table, size_pairs.start + 2 * i + 1);
        entries.push_back(
            {word & 0xFFFF, word >> 16, mode_table_dword(modes.table, size_pairs.start + 2 * i)});
    }
    return key_for_size(base_key, entries, width, height);
}

std::optional<FrameSize> registered_mode_entry(std::uint32_t key) {
    const std::uint32_t number = key >> 24;
    if (number == 0) return std::nullopt;
    return with_screen_sizes([&](ScreenSizes& s) -> std::optional<FrameSize> {
        // A key may carry a number that was not given out in this run; it yields no size rather
        // than a read past the end.
        if (number > s.registered.size()) return std::nullopt;
        return s.registered[number - 1];
    });
}

std::size_t registered_size_count() {
    return with_screen_sizes([](ScreenSizes& s) { return s.registered.size(); });
}

void keep_window_size(std::optional<FrameSize> size) {
    with_screen_sizes([&](ScreenSizes& s) {
        const FrameSize given = size.value_or(FrameSize{});
        // A size out of bounds is still stored, but with flag 0, so readers must test the flag
        // before using the sides.
        s.kept_window_size = {size && window_size_in_bounds(*size) ? 1u : 0u, given.width, given.height};
    });
}

SizeFlagged kept_window_size() {
    return with_screen_sizes([](ScreenSizes& s) { return s.kept_window_size; });
}

void clear_kept_window_size() {
    // Just the flag is cleared; the old width and height stay behind it.
    with_screen_sizes([](ScreenSizes& s) { s.kept_window_size.flag = 0; });
}

}  // namespace zelk::gfx
