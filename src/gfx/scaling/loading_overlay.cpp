/*
 * Keeps the holds on both the overlay and the destination alive until lay_overlay has returned,
 * since it works on spans taken from them.
 */
#include "gfx/scaling/loading_overlay.hpp"

namespace zelk::gfx {

Status loading(GfxOwner& owner, const OverlayDescription& description) {
    HeldBuffer overlay = ZELK_TRY(hold_picture_buffer(owner, overlay_buffer));
    const std::span<std::uint8_t> overlay_bytes = overlay.for_writing();
    HeldBuffer destination = ZELK_TRY(hold_picture_buffer(owner, description.buffer));
    return lay_overlay(overlay_bytes, destination.for_writing(), description);
}

}  // namespace zelk::gfx
