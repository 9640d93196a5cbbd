// The ground-mask swap of the effects frame: whenever the settings' mask number changes (or no
// swap has been done since the set-up), the mask picture it selects (the first for 0, the second
// for any other number) is copied into rows 128 to 253 of the ground-mask texture, and the
// texture's card place is marked for upload. A refusal puts the done flag and the last number
// back, so the swap is tried again next frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw_calls/texture_store/marks_textures.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::effects {

inline constexpr std::string_view mask_texture_wider = "a locked mask texture wider than the mask's 0x100";
inline constexpr std::string_view mask_pixel_past = "a mask pixel past its block";

// The texture store and the mask texture's pool number and card place.
struct MaskTexture {
    gfx::GfxOwner* store = nullptr;
    draw_calls::texture_store::MarksTextures textures;
};

Status swap_mask(marks::MarksBlock& block, const MaskTexture& texture, std::uint32_t mask_number);

}  // namespace zelk::effects
