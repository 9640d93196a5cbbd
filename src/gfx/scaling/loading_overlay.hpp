// The menu engine's loading overlay: picture buffer 2 laid over another picture buffer.
#pragma once

#include "gfx/owner.hpp"
#include "zelk/core/gfx/loading.hpp"

namespace zelk::gfx {

inline constexpr std::uint32_t overlay_buffer = 2;

// Holds buffer 2, then the destination, offering each to the retained background and raising its
// generation, then lays the overlay. Refusals as hold_picture_buffer and lay_overlay give them;
// pixels already copied stay.
Status loading(GfxOwner& owner, const OverlayDescription& description);

}  // namespace zelk::gfx
