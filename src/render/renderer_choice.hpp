// STAND-IN until the renderer core lands: the renderer kinds and the kept choice that the
// renderer start reads. Only the software renderer runs; the screen services fall back to it.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::render {

enum class RendererKind : std::uint8_t { Gpu, Gl, Software };

// "Gpu", "Gl", "Software".
std::string_view kind_name(RendererKind kind);
RendererKind chosen_renderer();
void choose_renderer(RendererKind kind);

}  // namespace zelk::render
