// Pooled pixel writes: the game's drawing writes into pictures whose pixels live in blocks of
// the platform's pool lent to the picture's owner. Every write is measured against the block,
// passes its write hook and marks the rows it changed; single pixels are converted from the
// game's 32-bit colours to the picture's layout first. A write outside a block is refused with
// its text and never carried out.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::pool {

inline constexpr std::string_view past_lent_block = "a read or write past a lent block";
inline constexpr std::string_view no_surface_format = "no surface format";
inline constexpr std::string_view screen_only_surface =
    "the picture buffer as the surface of code that draws on the screen only";
inline constexpr std::string_view no_surface = "no surface";
inline constexpr std::string_view unknown_layout = "a pixel layout's handle that names none";
inline constexpr std::string_view row_past_last = "a row past the surface's last";
inline constexpr std::string_view locked_without_pixels = "a locked surface with no pixels";
inline constexpr std::string_view surface_pixel_field = "a surface's pixel";

// The pool memory behind a block: 32-bit words with a byte length.
struct PoolMemory {
    std::vector<std::uint32_t> words;
    std::size_t byte_length = 0;
    explicit PoolMemory(std::size_t bytes) : words((bytes + 3) / 4), byte_length(bytes) {}
};

struct PoolBytes;
using WriteHook =
    std::function<void(const PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                       std::uint64_t size, std::string_view field)>;

struct PoolBytes {
    std::shared_ptr<PoolMemory> memory;
    std::uint64_t length = 0;  // bytes lent to this picture
    WriteHook write_hook;
    std::shared_ptr<std::vector<std::atomic<std::uint8_t>>> changed_rows;  // one flag a row, or none
    std::uint64_t rows = 0;
    std::uint64_t row_size = 0;
};

// Past the lent length: logs the "pointers: …" line and gives "past the end of a field".
Status check_lent_range(const PoolBytes& block, std::uint32_t offset, std::uint64_t size,
                        std::string_view field);

// Checks, calls the hook, marks the rows, then writes (unless the memory is shorter).
Status write_lent_bytes(PoolBytes& block, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                        std::string_view field);

// Where each colour channel goes in a pixel: shape >= 0 the highest pixel bit (bit-serial
// form), below 0 four rotation amounts, one byte each (rotate form).
struct PixelLayout {
    std::int32_t shape = 0;
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// The layouts a pixel write can name: the screen's (behind its borrow flag) and the five pool
// texture kinds'.
struct PixelLayouts {
    PixelLayout screen;
    session::BorrowFlag screen_flag = 0;
    std::array<PixelLayout, 5> pool_kinds{};
};

inline constexpr std::int32_t screen_layout_handle = static_cast<std::int32_t>(0xCD000000u);
inline constexpr std::int32_t pool_layout_handle = static_cast<std::int32_t>(0xCD000100u);

struct SurfaceLock {
    std::int32_t layout_handle = 0;  // 0 for none
    std::uint32_t surface = 0;       // 0 for none
    bool screen_only = false;
    std::uint32_t height = 0;
    std::uint32_t bits_per_pixel = 32;
    std::uint32_t pitch = 0;
    std::uint32_t remainder = 0;  // the channel bytes a bit-serial conversion leaves
};

// The colour 0xAABBGGRR as a pixel of the layout; the bit-serial form leaves the shifted
// channel bytes in remainder.
std::uint32_t convert_colour(std::uint32_t colour, const PixelLayout& layout, std::uint32_t& remainder);

// The locked pixels behind a surface handle (the pictures' own record): the block that holds
// them and their byte count.
struct LockedPixels {
    PoolBytes block;
    std::uint64_t byte_count = 0;
};
using FindLockedPixels = std::function<std::shared_ptr<LockedPixels>(std::uint32_t surface)>;

// Writes one pixel; gives the value written or the refusal.
Result<std::uint32_t> write_surface_pixel(std::uint32_t colour, std::int32_t x, std::int32_t y,
                                          SurfaceLock& lock, PixelLayouts& layouts,
                                          const FindLockedPixels& find_locked);

}  // namespace zelk::pool
