// The graphics owner's picture fields and the picture buffers: three numbered slots of bytes,
// each behind a lock that knows its holder, with a generation count raised before every write.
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

#include "gfx/fonts/glyph_store.hpp"
#include "gfx/screen/locked_pixels.hpp"
#include "gfx/screen_modes/screen_modes.hpp"
#include "gfx/textures/texture_records.hpp"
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

// The start-up step: buffer 1 becomes 1,925,056 zero bytes (1,923,200 charged: a screen and one
// more row, rounded up), its generation is raised and it becomes the owner's buffer.
Status allocate_picture_buffer(GfxOwner& owner);
void free_picture_buffer(GfxOwner& owner);

// The release of a picture a page loaded into slot 2: the slot is freed, then the page's memory
// list given back: refused with "a memory list holding a block" while it still holds one (the
// slot staying freed), else its size counted out and the list cleared.
inline constexpr std::uint32_t page_picture_slot = 2;
Status release_page_picture(GfxOwner& owner, memory::MemoryList& page_list);

// A locked picture buffer: the number was checked, the lock is held for the guard's life.
class HeldBuffer {
public:
    HeldBuffer(PictureBuffer& slot, std::uint32_t number) : slot_(&slot), number_(number) {}
    HeldBuffer(HeldBuffer&& other) noexcept : slot_(std::exchange(other.slot_, nullptr)), number_(other.number_) {}
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    HeldBuffer& operator=(HeldBuffer&&) = delete;
    ~HeldBuffer() {
        if (slot_) slot_->lock.unlock();
    }
    std::span<const std::uint8_t> bytes() const { return *slot_->bytes; }
    // Offers the present bytes to the retained background and raises the generation; every
    // write into a buffer comes after this.
    std::span<std::uint8_t> for_writing();
    std::uint32_t number() const { return number_; }

private:
    PictureBuffer* slot_;
    std::uint32_t number_;
};

// Checks the number ("no picture buffer"), the holder ("a table reached again inside its own
// step"), locks, then checks that the slot holds bytes (its own text).
Result<HeldBuffer> hold_picture_buffer(GfxOwner& owner, std::uint32_t number);

Result<std::vector<std::uint8_t>> read_picture_buffer(GfxOwner& owner, std::uint32_t number, std::size_t offset,
                                                      std::size_t length);
// Writes bytes at an offset ("a write past the picture buffer").
Status write_picture_buffer(GfxOwner& owner, std::uint32_t number, std::size_t offset,
                            std::span<const std::uint8_t> bytes);

// Changes the first count pixels of a buffer by a brightness ramp and a saturation; pixels whose
// top byte is 0 stay. Gives the 256-entry ramp.
Result<std::array<std::uint8_t, 256>> tone_picture_buffer(GfxOwner& owner, std::uint32_t number, std::uint32_t count,
                                                          std::uint32_t colour, std::uint32_t brightness,
                                                          std::int32_t saturation);

// Row i of the row table becomes i x pitch, for rows 1..602.
Status set_row_table(std::uint32_t pitch, std::uint32_t rows, GfxOwner& owner);

}  // namespace zelk::gfx
