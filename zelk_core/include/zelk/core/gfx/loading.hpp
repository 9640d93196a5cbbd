// Loading overlays: an overlay picture laid over another picture, magenta (0x00FF00FF) being
// the transparent colour.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

// Both pictures of an overlay hold a screen and one more row (800 x 601 pixels).
inline constexpr std::size_t overlay_room = 1'923'200;
inline constexpr std::uint32_t overlay_transparent = 0x00FF00FF;

struct OverlayDescription {
    std::uint32_t buffer = 0;  // the destination's picture buffer
    std::uint32_t width = 0;   // pixels
    std::uint32_t rows = 0;
    std::uint32_t overlay_pitch = 0;      // bytes
    std::uint32_t destination_pitch = 0;  // bytes
};

// Copies every overlay word that is not 0x00FF00FF to the same place of the destination.
// Refuses a picture shorter than the room, an overlay of no width or height, and an overlay
// that reaches past the room of either picture.
Status lay_overlay(std::span<const std::uint8_t> overlay, std::span<std::uint8_t> destination,
                   const OverlayDescription& description);

}  // namespace zelk::gfx
