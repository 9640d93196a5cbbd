/*
 * Works in two stages: swap_mask decides under the swap state's lock whether there is anything to
 * do and claims the swap, then copy_mask locks the texture and moves the pixels. The state's lock
 * is let go before the copy starts. A failed copy takes that lock again and restores the state
 * noted beforehand.
 */
#include "effects/weather/swap_mask.hpp"

#include <tuple>
#include <vector>

#include "effects/marks_pictures.hpp"

namespace zelk::effects {
namespace {

constexpr std::uint32_t swap_rows = 126;
constexpr std::uint32_t mask_width = 256;
constexpr std::uint32_t first_texture_row = 128;

struct MaskWrite {
    std::uint32_t y, x, colour;
};

// The writes of the picture's rows 0..125, columns 0..w-1, under the picture's lock; no write at
// all when a word lies past the picture.
Result<std::vector<MaskWrite>> mask_writes(marks::MaskList& picture, std::uint32_t width) {
    return picture.with([width](std::vector<std::uint32_t>& words) -> Result<std::vector<MaskWrite>> {
        std::vector<MaskWrite> writes;
        writes.reserve(static_cast<std::size_t>(swap_rows) * width);
        for (std::uint32_t y = 0; y < swap_rows; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                // The picture has 256 words to a row whatever the texture's width, so row 2,
                // column 5 is word 517.
                const std::size_t at = static_cast<std::size_t>(y) * mask_width + x;
                if (at >= words.size()) return Error::bad_input(std::string(mask_pixel_past));
                writes.push_back({y, x, words[at]});
            }
        return writes;
    });
}

Status copy_mask(marks::MarksBlock& block, const MaskTexture& texture, std::uint32_t mask_number) {
    if (texture.store == nullptr) return Error::bad_input(std::string(texture_past_pool));
    LockedTexture locked = ZELK_TRY(LockedTexture::lock(*texture.store, texture.textures.mask));
    const std::uint32_t width = locked.width();
    // A wider texture would make x run past a picture row into the next one.
    if (width > mask_width) return Error::bad_input(std::string(mask_texture_wider));
    marks::MaskList& picture = mask_number == 0 ? block.mask_1 : block.mask_2;
    // All the words are gathered before the first pixel is written, so a picture that is too short
    // is refused with the texture's pixels untouched.
    const std::vector<MaskWrite> writes = ZELK_TRY(mask_writes(picture, width));
    for (const MaskWrite& w : writes)
        ZELK_TRY(locked.write_pixel(w.colour, static_cast<std::int32_t>(w.x), static_cast<std::int32_t>(w.y + first_texture_row)));
    return locked.release(texture.textures.mask_wanted, texture.textures.wanted);
}

}  // namespace

Status swap_mask(marks::MarksBlock& block, const MaskTexture& texture, std::uint32_t mask_number) {
    marks::MaskSwapState noted;
    {
        auto state = block.mask_swap.write();
        // Bit 0 alone of `done` counts. With it clear the copy runs even when the number matches.
        if ((state->done & 1) != 0 && state->last == mask_number) return ok();
        noted = *state;
        state->done = 1;
        state->last = mask_number;
    }
    Status copied = copy_mask(block, texture, mask_number);
    if (!copied) *block.mask_swap.write() = noted;
    return copied;
}

}  // namespace zelk::effects
