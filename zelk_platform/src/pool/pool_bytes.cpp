#include "zelk/platform/pool/pool_bytes.hpp"

#include <algorithm>
#include <bit>

#include "zelk/base/memory/lent_block.hpp"

namespace zelk::pool {
namespace {

Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Writes into the memory when it holds offset + size bytes.
Status write_memory(PoolMemory& memory, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (memory.byte_length < offset + bytes.size()) return refusal(past_lent_block);
    shared_memory::write_bytes(memory.words, memory.byte_length, offset, bytes.data(), bytes.size());
    return ok();
}

}  // namespace

Status check_lent_range(const PoolBytes& block, std::uint32_t offset, std::uint64_t size,
                        std::string_view field) {
    return check_lent_field(block.length, offset, size, field);
}

Status write_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                        std::string_view field) {
    const std::uint64_t size = bytes.size();
    ZELK_TRY(check_lent_range(block, offset, size, field));
    if (block.write_hook) block.write_hook(block, offset, bytes, size, field);
    if (block.changed_rows && size > 0 && block.row_size > 0 && block.rows > 0) {
        std::uint64_t first = offset / block.row_size;
        std::uint64_t last = std::min((std::uint64_t{offset} + size - 1) / block.row_size, block.rows - 1);
        auto& flags = *block.changed_rows;
        for (std::uint64_t row = first; row <= last && row < flags.size(); ++row) flags[row].store(1);
    }
    if (!block.memory) return refusal(past_lent_block);
    return write_memory(*block.memory, offset, bytes);
}

std::uint32_t convert_colour(std::uint32_t colour, const PixelLayout& layout, std::uint32_t& remainder) {
    if (layout.shape < 0) {
        std::uint32_t amounts = static_cast<std::uint32_t>(layout.shape);
        auto rotated = [&](int k) {
            return std::rotl(colour, static_cast<int>((amounts >> (8 * k)) & 0xFF));
        };
        return (rotated(0) & layout.red) | (rotated(1) & layout.green) | (rotated(2) & layout.blue) |
               (rotated(3) & layout.alpha);
    }
    std::array<std::uint8_t, 4> channel = {
        static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
        static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 24)};
    const std::array<std::uint32_t, 4> masks = {layout.red, layout.green, layout.blue, layout.alpha};
    std::uint32_t pixel = 0;
    for (std::int32_t b = std::min(layout.shape, 31); b >= 0; --b) {
        std::uint32_t bit = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            if ((masks[c] >> b) & 1u) {
                bit = channel[c] >> 7;
                channel[c] = static_cast<std::uint8_t>(channel[c] << 1);
                break;
            }
        }
        pixel = (pixel << 1) | bit;
    }
    remainder = std::uint32_t{channel[0]} | std::uint32_t{channel[1]} << 8 | std::uint32_t{channel[2]} << 16 |
                std::uint32_t{channel[3]} << 24;
    return pixel;
}

Result<std::uint32_t> write_surface_pixel(std::uint32_t colour, std::int32_t x, std::int32_t y,
                                          SurfaceLock& lock, PixelLayouts& layouts,
                                          const FindLockedPixels& find_locked) {
    if (colour != 0 && lock.layout_handle == 0) return refusal(no_surface_format);
    if (lock.screen_only) return refusal(screen_only_surface);
    if (lock.surface == 0) return refusal(no_surface);

    std::uint32_t pixel = 0;
    if (colour != 0) {
        if (lock.layout_handle == screen_layout_handle) {
            session::borrow_for_reading(layouts.screen_flag);
            session::ReadHold hold(layouts.screen_flag);
            pixel = convert_colour(colour, layouts.screen, lock.remainder);
        } else {
            std::uint32_t kind = static_cast<std::uint32_t>(lock.layout_handle) -
                                 static_cast<std::uint32_t>(pool_layout_handle);
            if (kind >= layouts.pool_kinds.size()) return refusal(unknown_layout);
            pixel = convert_colour(colour, layouts.pool_kinds[kind], lock.remainder);
        }
    }

    if (static_cast<std::uint32_t>(y) >= lock.height) return refusal(row_past_last);
    const bool narrow = lock.bits_per_pixel == 16;
    const std::uint32_t bytes = narrow ? 2 : 4;
    const std::uint32_t offset = static_cast<std::uint32_t>(x) * (narrow ? 2u : 4u) +
                                 static_cast<std::uint32_t>(y) * lock.pitch;  // wraps as the game's sum does

    std::shared_ptr<LockedPixels> locked = find_locked ? find_locked(lock.surface) : nullptr;
    if (!locked) return refusal(locked_without_pixels);
    std::uint64_t view = std::min(std::uint64_t{lock.height} * lock.pitch, locked->byte_count);
    ZELK_TRY(check_lent_field(view, offset, bytes, surface_pixel_field));
    ZELK_TRY(check_lent_range(locked->block, offset, bytes, surface_pixel_field));
    if (!locked->block.memory) return refusal(past_lent_block);
    std::array<std::uint8_t, 4> little = {
        static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
        static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 24)};
    ZELK_TRY(write_memory(*locked->block.memory, offset, std::span(little).first(bytes)));
    return pixel;
}

}  // namespace zelk::pool
