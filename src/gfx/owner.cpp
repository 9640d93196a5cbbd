/*
 * Guards access to the owner's numbered picture buffers. Reads and writes go through
 * hold_picture_buffer, whose guard keeps the slot locked until it goes out of scope, and
 * write_picture_buffer gets its bytes from for_writing, which records the change first. Toning is
 * built from one read and one write of this kind. Allocating and freeing buffer 1 keep the memory
 * count and the owner's current buffer in step with the slot.
 */
#include "gfx/owner.hpp"

#include <algorithm>
#include <cstring>

#include "render/background/pending_background.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

namespace {
// A screen of the largest picture and one more row of it.
constexpr std::uint32_t charged_picture_bytes = picture_buffer_usable + largest_picture_width * 4;
}  // namespace

Status allocate_picture_buffer(GfxOwner& owner) {
    PictureBuffer& slot = owner.buffers[0];
    slot.bytes.emplace(memory::block_capacity(charged_picture_bytes), 0);
    // The charged size is counted, not the larger block capacity; free_picture_buffer must count
    // out the same figure.
    memory::count_in(charged_picture_bytes);
    slot.generation.fetch_add(1);
    owner.picture_buffer = 1;
    owner.usable_size = picture_buffer_usable;
    return ok();
}

void free_picture_buffer(GfxOwner& owner) {
    PictureBuffer& slot = owner.buffers[0];
    // With no bytes in the slot nothing was charged, so nothing may be counted out.
    if (!slot.bytes) return;
    render::free_picture_slot(owner, 1);
    memory::count_out(charged_picture_bytes);
    // The owner may have moved on to another buffer, whose number and size must then stay.
    if (owner.picture_buffer == 1) {
        owner.picture_buffer = 0;
        owner.usable_size = 0;
    }
}

Status release_page_picture(GfxOwner& owner, memory::MemoryList& page_list) {
    render::free_picture_slot(owner, page_picture_slot);
    return memory::release_list(page_list);
}

std::span<std::uint8_t> HeldBuffer::for_writing() {
    // The old picture has to be offered before the caller gets the span, while its bytes are still
    // unchanged.
    render::background::keep_picture(number_, *slot_->bytes);
    slot_->generation.fetch_add(1);
    return *slot_->bytes;
}

Result<HeldBuffer> hold_picture_buffer(GfxOwner& owner, std::uint32_t number) {
    if (number < 1 || number > owner.buffers.size()) return Error::bad_input(std::string(no_picture_buffer));
    PictureBuffer& slot = owner.buffers[number - 1];
    // Asked before locking, so a step that already holds the buffer gets an error instead of
    // waiting for itself.
    if (slot.lock.held_here()) return Error::bad_input(std::string(reached_again));
    slot.lock.lock();
    // The guard exists before the check for bytes, so the error return below unlocks the slot as
    // well.
    HeldBuffer held(slot, number);
    if (!slot.bytes) return Error::bad_input(slot.missing);
    return held;
}

Result<std::span<const std::uint8_t>> held_bytes(const HeldBuffer& held, std::size_t offset, std::size_t length) {
    const auto bytes = held.bytes();
    // Subtracting after the first test avoids offset + length, which could wrap round and pass.
    if (offset > bytes.size() || length > bytes.size() - offset) {
        return Error::bad_input("a read past the picture buffer");
    }
    return bytes.subspan(offset, length);
}

Result<std::vector<std::uint8_t>> read_picture_buffer(GfxOwner& owner, std::uint32_t number, std::size_t offset,
                                                      std::size_t length) {
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, number));
    const auto bytes = ZELK_TRY(held_bytes(held, offset, length));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Status write_picture_buffer(GfxOwner& owner, std::uint32_t number, std::size_t offset,
                            std::span<const std::uint8_t> bytes) {
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, number));
    const std::size_t size = held.bytes().size();
    // Checked before for_writing, so a refused write neither offers the picture nor raises the
    // generation.
    if (offset > size || bytes.size() > size - offset) return Error::bad_input("a write past the picture buffer");
    std::copy(bytes.begin(), bytes.end(), held.for_writing().begin() + static_cast<std::ptrdiff_t>(offset));
    return ok();
}

Result<std::array<std::uint8_t, 256>> tone_picture_buffer(GfxOwner& owner, std::uint32_t number, std::uint32_t count,
                                                          std::uint32_t colour, std::uint32_t brightness,
                                                          std::int32_t saturation) {
    std::array<std::uint8_t, 256> ramp{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // A brightness of 256 leaves values as they are. At 512, entry 100 becomes 200 and entry
        // 200 would be 400, so it is held at 255.
        ramp[i] = static_cast<std::uint8_t>(std::min<std::uint64_t>((std::uint64_t{i} * brightness) >> 8, 255));
    }
    std::vector<std::uint8_t> pixels = ZELK_TRY(read_picture_buffer(owner, number, 0, std::size_t{count} * 4));
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        const std::uint32_t pixel = load_colour(&pixels[at]);
        const std::uint32_t top = pixel & 0xFF000000u;
        if (top == 0) continue;
        int channel[3] = {ramp[pixel & 0xFF], ramp[pixel >> 8 & 0xFF], ramp[pixel >> 16 & 0xFF]};
        const int grey = (channel[0] + channel[1] + channel[2]) / 3;
        std::uint32_t toned = 0;
        for (int k = 0; k < 3; ++k) {
            // Each channel moves away from or towards the grey mean: saturation 256 keeps it, 0
            // gives plain grey. Ramped channels 200, 100, 0 have grey 100, and at 128 they become
            // 150, 100, 50.
            const std::int64_t moved = (std::int64_t{saturation} * (channel[k] - grey)) >> 8;
            toned |= static_cast<std::uint32_t>(std::clamp<std::int64_t>(grey + moved, 0, 255)) << (8 * k);
        }
        // When all three channels end below 8 the given colour takes the pixel's place; the top
        // byte is kept either way.
        store_colour(&pixels[at], ((toned & 0xF8F8F8u) != 0 ? toned : colour & 0xFFFFFFu) | top);
    }
    ZELK_TRY(write_picture_buffer(owner, number, 0, pixels));
    return ramp;
}

// The row count is checked before the cell is borrowed, so a refused call changes nothing. Entries
// from rows onwards keep their old values. With a pitch of 3200, row 2 starts at 6400.
Status set_row_table(std::uint32_t pitch, std::uint32_t rows, GfxOwner& owner) {
    if (rows < 1 || rows > row_table_rows) return Error::bad_input("a row count the row table has no room for");
    session::borrow_for_writing(owner.picture_cell);
    const session::WriteHold hold(owner.picture_cell);
    for (std::uint32_t i = 0; i < rows; ++i) owner.row_table[i] = i * pitch;
    return ok();
}

}  // namespace zelk::gfx
