/*
 * Paints a QR symbol as rows of ready-made pixel bytes, written one screen row at a time. It first
 * checks the symbol, the position and the target, then builds one light row for the quiet zone
 * above and below and one reusable row for the modules. The frame must be locked by the caller,
 * since pitch, pixel size and target all come from its lock.
 */
#include "save_code/qr_draw.hpp"

#include <algorithm>
#include <vector>

#include "gfx/draw2d/rect.hpp"

namespace zelk::save_code {

void draw_qr_symbol(gfx::GfxOwner& frame, const saves::code::QrSymbol& symbol, std::uint32_t scale, std::int32_t x,
                    std::int32_t y, std::int32_t screen_width, std::int32_t screen_height) {
    const gfx::SurfaceLock& lock = frame.surface.lock;
    const std::uint64_t b = lock.bytes_per_pixel;
    const std::uint64_t width = symbol.width, quiet = saves::code::quiet_modules;
    // The side in pixels: 21 modules with 4 quiet ones on each side at scale 3 give 29 * 3 = 87.
    const std::uint64_t size = (width + 2 * quiet) * scale;
    if (x < 0 || y < 0 || b < 1 || b > 4 || scale < 1 || symbol.modules.size() < width * width) return;
    // The sums are made in 64 bits so that a large size cannot wrap round and pass the test.
    if (std::int64_t{x} + static_cast<std::int64_t>(size) > screen_width ||
        std::int64_t{y} + static_cast<std::int64_t>(size) > screen_height)
        return;
    const bool buffer = lock.picture_buffer_flag == 1;
    const std::uint32_t target = buffer ? lock.picture_buffer_number : lock.pixels_handle;
    // Only a handle is tested for 0; a picture buffer's number is used as it is.
    if (!buffer && target == 0) return;

    const std::uint32_t light_word = lock.bits == 16 ? 0x0000FFFF : 0x00FFFFFF;
    std::vector<std::uint8_t> light(b), dark(b, 0);
    // Lowest byte first. A 4-byte pixel becomes FF FF FF 00, as the light word leaves its top byte
    // clear.
    for (std::uint64_t k = 0; k < b; ++k) light[k] = static_cast<std::uint8_t>(light_word >> (8 * k));
    // The place is a byte offset into the row, the count a number of pixels.
    auto put_run = [&](std::vector<std::uint8_t>& row, std::size_t at, const std::vector<std::uint8_t>& pixel,
                       std::uint64_t count) {
        for (std::uint64_t k = 0; k < count; ++k) std::copy(pixel.begin(), pixel.end(), row.begin() + at + k * b);
    };
    std::vector<std::uint8_t> quiet_row(size * b);
    put_run(quiet_row, 0, light, size);
    std::vector<std::uint8_t> row(size * b);
    for (std::uint64_t r = 0; r < size; ++r) {
        // At scale 3 rows 0 to 11 are quiet modules 0 to 3, and row 12 begins the symbol's first
        // module row.
        const std::uint64_t m = r / scale;
        const std::vector<std::uint8_t>* bytes = &quiet_row;
        if (m >= quiet && m < width + quiet) {
            // Each module's run is built once a module row and reused for its scale rows.
            if (r % scale == 0) {
                put_run(row, 0, light, quiet * scale);
                const std::uint8_t* modules = symbol.modules.data() + (m - quiet) * width;
                for (std::uint64_t c = 0; c < width; ++c)
                    put_run(row, (quiet + c) * scale * b, modules[c] ? dark : light, scale);
                put_run(row, (quiet + width) * scale * b, light, quiet * scale);
            }
            bytes = &row;
        }
        const std::uint64_t offset = (std::uint64_t{static_cast<std::uint32_t>(y)} + r) * lock.pitch + std::uint64_t{static_cast<std::uint32_t>(x)} * b;
        // Offsets grow with each row, so once one no longer fits the 32 bits passed on, the later
        // ones would not either.
        if (offset > UINT32_MAX) return;
        // A row the picture refuses is not drawn; the others still are.
        (void)gfx::write_screen_bytes(lock.picture_buffer_flag, target, static_cast<std::uint32_t>(offset), *bytes, frame);
    }
}

}  // namespace zelk::save_code
