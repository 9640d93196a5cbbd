// The graphics owner's steps on its picture buffers: the start-up allocation, holding, reading,
// writing and toning a buffer, and the row table. The record itself is the frame record's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "draw_calls/frame_record/owner_record.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::gfx {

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

// The length bytes at an offset of a held buffer ("a read past the picture buffer"), read in place.
Result<std::span<const std::uint8_t>> held_bytes(const HeldBuffer& held, std::size_t offset, std::size_t length);
// The same bytes copied out, the buffer held only while they are read.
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
