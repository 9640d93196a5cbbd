// STAND-IN until the renderer core lands render::mirror: holding a system texture's pictures on a
// card texture is noted on the card texture (the system texture last copied in), nothing is copied.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::render {

void mirror(gfx::GfxOwner& store, std::string_view trace_name, std::uint32_t system, std::uint32_t card);

}  // namespace zelk::render
