// Loading a card texture from a system texture: its levels' bytes are copied across, or, while
// the mirror's picture is held on the card by a hardware backend, the backend is asked to put the
// kept picture into the card texture instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::render {

// Copies (or has the backend hold) the pictures of system texture s into card texture c; an
// index of 320 or more is logged and nothing copied. Failures of the hold are fatal refusals.
void mirror(gfx::GfxOwner& frame, std::string_view trace_name, std::uint32_t system, std::uint32_t card);

// The frame texture step's hand-over of the mirror on the card: when the hardware backend draws
// the 3D and holds the mirror's picture for this mirror texture, the OpenGL backend is told to
// flip its captured picture to the front (under the backend lock). True when the hold was taken
// this way, so nothing is copied on the processor.
bool hand_over_mirror(std::int32_t mirror_texture);

}  // namespace zelk::render

namespace zelk::render::gles {

// Asks the OpenGL backend to put its held picture into the card texture's level (slot,
// generation): the pending texture changes first as a ReleaseTextures, then the mirror's Attach.
// Gives 1 when the backend was ready and took it.
std::uint8_t hold_mirror_picture(std::uint32_t slot, std::uint32_t generation, std::uint32_t width, std::uint32_t height);

// The held pictures: (slot, generation) with their size and whether a later change touched them.
struct HeldPicture {
    std::uint32_t width = 0, height = 0;
    bool changed = false;
};
std::optional<HeldPicture> held_picture(std::uint32_t slot, std::uint32_t generation);

}  // namespace zelk::render::gles
