// The frame's window texture: the SDL texture through which the window's SDL renderer shows the
// picture the SDL GPU backend drew for the frame, kept while the picture stays the same. SDL2
// cannot wrap a GPU texture (and makes no GPU device), so the texture here is an ARGB8888
// streaming texture of the picture's size; the caching, the blend mode and the care for
// destroyed renderers are those of the real one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::platform {

// The picture the GPU backend hands to the frame presentation: its texture (none on SDL2), an
// identity that differs for every picture texture the backend makes, and its size.
struct GpuPicture {
    void* texture = nullptr;
    std::uint64_t identity = 0;
    std::uint32_t width = 0, height = 0;
};

inline constexpr std::string_view view_of_what = "platform::view_of";
inline constexpr std::string_view no_view_texture = "SDL makes no texture of the GPU's picture";

// Afterwards the frame view record holds a texture for the picture on the renderer: the one it
// held when made for the same identity on the same renderer, else a new one with blending off (the old one
// destroyed when its renderer is still live). A dead renderer panics with sdl::dead_renderer;
// no texture is refused through the host hooks.
void view_of(const sdl::RendererHandle& renderer, const GpuPicture& picture);

// The texture the record holds, to draw; none when empty.
std::optional<sdl::StreamingTexture> frame_view_texture();
// Empties the record (the renderer swap): the texture is destroyed when its renderer is live.
void drop_frame_view();

// Textures the record has made and destroyed since the program started.
struct FrameViewCounts {
    std::uint64_t made = 0, destroyed = 0;
};
FrameViewCounts frame_view_counts();

}  // namespace zelk::platform
