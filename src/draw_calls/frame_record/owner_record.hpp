// The graphics owner's record: its picture fields and the picture buffers (three numbered slots of
// bytes, each behind a lock that knows its holder, with a generation count raised before every
// write), its screen, texture and glyph records. The graphics owner's steps on it are in
// gfx/owner.hpp; the renderer and the recorders read it here.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "draw_calls/frame_record/locked_pixels.hpp"
#include "draw_calls/frame_record/screen_modes.hpp"
#include "draw_calls/frame_record/texture_records.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/gfx/pcx.hpp"
#include "zelk/core/strings/glyphs.hpp"

namespace zelk::gfx {

inline constexpr std::string_view no_picture_buffer = "no picture buffer";
inline constexpr std::string_view reached_again = "a table reached again inside its own step";
inline constexpr std::size_t picture_buffer_usable = 1'920'000;  // 800 x 600 x 4
inline constexpr std::uint32_t row_table_rows = 602;

// A mutex that records its holder, so that a second lock by the same thread is refused rather
// than a deadlock.
class HolderLock {
public:
    bool held_here() const { return holder_.load(std::memory_order_acquire) == std::this_thread::get_id(); }
    void lock() {
        mutex_.lock();
        holder_.store(std::this_thread::get_id(), std::memory_order_release);
    }
    void unlock() {
        holder_.store(std::thread::id(), std::memory_order_release);
        mutex_.unlock();
    }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> holder_{};
};

struct PictureBuffer {
    std::optional<std::vector<std::uint8_t>> bytes;  // none: the slot refuses with `missing`
    std::string missing = "a picture buffer that was never allocated";
    HolderLock lock;
    std::atomic<std::uint64_t> generation{0};
    std::atomic<std::uint64_t> releases{0};  // pictures freed from the slot
};

// The last PNG header taken and the list that charges the PNG file while it is in memory.
struct PngReaderRecord {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colour_type = 0;
    std::uint8_t byte10 = 0;
    memory::MemoryList list;
};

struct GfxOwner {
    // What the caller wants of the next load.
    std::uint32_t kind_word = 0;
    std::uint32_t room_width = 0;
    std::uint32_t room_height = 0;
    std::int32_t pitch_code = 0;
    std::uint32_t picture_buffer = 0;
    std::uint32_t usable_size = 0;  // usable bytes of the buffer named above

    // What the last load found.
    PcxHeader header_copy{};  // the last picture file's first 128 bytes, read by either reader
    RawPalette raw_palette{};
    std::uint32_t largest_width = largest_picture_width;
    std::uint32_t largest_height = largest_picture_height;
    std::uint32_t header_width = 0;
    std::uint32_t header_height = 0;
    std::uint32_t line_length = 0;
    std::uint32_t planes = 0;
    PictureDescription picture;
    PaletteColours palette{};

    session::BorrowFlag picture_cell = 0;  // shared while a picture loads, exclusive while the row table fills
    std::uint32_t nopngdecode = 0;
    // The settings text's graphics variables that nothing reads yet: the bundle and game graphics
    // heap sizes and the text flash mode.
    std::uint32_t bundleheapsize = 0, gamegfxheapsize = 0, textflashmode = 0;
    std::array<std::uint32_t, row_table_rows> row_table{};
    PngReaderRecord png;
    memory::MemoryList rescale_list;

    std::array<PictureBuffer, 3> buffers;

    // The screen modes with their keys, and the open screen's and locked surface's fields.
    ScreenModes modes;
    SurfaceFields surface;
    std::uint32_t screenshot_switch = 0;  // 0: screenshots off
    TextureFields textures;

    // The fonts' palettes and glyph tables with the typeface table.
    GlyphStore glyph_store;
    // The kerning profile of the texts drawn through the owner, behind a lock of its own.
    text::InkProfile kerning{};
    std::mutex kerning_lock;

    PictureRequest request() const { return {kind_word, room_width, room_height, pitch_code, picture_buffer}; }
};

}  // namespace zelk::gfx
