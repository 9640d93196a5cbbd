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

}  // namespace zelk::render

namespace zelk::render::gles {

// Asks the OpenGL backend to put its held picture into the card texture's level (slot,
// generation): pending texture changes first as command 3, then command 9. Gives 1 when the
// backend was ready and took it.
std::uint8_t hold_mirror_picture(std::uint32_t slot, std::uint32_t generation, std::uint32_t width, std::uint32_t height);

// The held pictures: (slot, generation) with their size and whether a later change touched them.
struct HeldPicture {
    std::uint32_t width = 0, height = 0;
    bool changed = false;
};
std::optional<HeldPicture> held_picture(std::uint32_t slot, std::uint32_t generation);

}  // namespace zelk::render::gles
