/*
 * Turns ImGui's draw data into SDL triangle calls. ensure_font_texture has to run before the frame
 * whose commands name the atlas, so that the atlas carries an id the texture map knows. hand_over
 * then looks the ids up in that map, converts positions and clip rectangles to framebuffer pixels
 * and calls the renderer command by command. Both work against the UiRenderer interface, and
 * SdlUiRenderer passes the calls on with its handle's renderer and token.
 */
#include "dev_window/hand_over.hpp"

#include <imgui.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zelk::dev_window {

namespace {

// Colours and texture coordinates are handed over in place from ImGui's vertices, so a build with
// another vertex layout has to stop here.
static_assert(sizeof(ImDrawVert) == 20 && offsetof(ImDrawVert, uv) == 8 && offsetof(ImDrawVert, col) == 16);
static_assert(sizeof(ImDrawIdx) == 2);

// Undoes the cast made at SetTexID and so gives the map's key back; a null id becomes 0.
std::uint64_t texture_key(ImTextureID id) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(id));
}

}  // namespace

bool SdlUiRenderer::live(sdl::RendererToken token) const {
    return sdl::renderer_live(token);
}

std::variant<sdl::UiTexture, std::string_view> SdlUiRenderer::make_texture(std::int32_t width, std::int32_t height,
                                                                          std::span<const std::uint8_t> rgba,
                                                                          std::int64_t pitch) {
    return sdl::make_ui_texture(handle_.renderer, handle_.token, width, height, rgba, pitch);
}

void SdlUiRenderer::draw(std::array<std::int32_t, 4> clip, const sdl::UiTriangles& triangles) {
    sdl::draw_ui_triangles(handle_.renderer, handle_.token, clip, triangles);
}

void SdlUiRenderer::clip_off() {
    sdl::set_clip_rect(handle_.renderer, handle_.token, std::nullopt);
}

std::int32_t saturated_i32(float value) {
    if (std::isnan(value)) return 0;
    // The largest i32 has no exact float and this literal rounds to 2147483648, so the test
    // catches what the cast below cannot hold. A cast out of range would be undefined.
    if (value >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::optional<std::string_view> ensure_font_texture(ImFontAtlas& fonts, UiTextures& textures,
                                                     std::uint64_t& next_id, UiRenderer& renderer) {
    // Reuse needs a map entry that was made under this renderer's token and is still live; after a
    // renderer swap the token differs and the atlas is uploaded again.
    const auto held = textures.find(texture_key(fonts.TexID));
    if (held != textures.end() && held->second.token == renderer.token() && renderer.live(held->second.token))
        return std::nullopt;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
    // Widened before multiplying, so large sizes do not overflow int. A 512 by 64 atlas gives
    // 131072 bytes and a pitch of 2048; without pixels the span is empty.
    const std::size_t bytes = pixels && width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) * 4 : 0;
    auto made = renderer.make_texture(width, height, std::span<const std::uint8_t>(pixels, bytes),
                                      std::int64_t{width} * 4);
    // Returns before the old texture is touched, so a failure leaves the map and the atlas's id as
    // they were.
    if (auto* failure = std::get_if<std::string_view>(&made)) return *failure;
    if (held != textures.end()) {
        sdl::destroy_ui_texture(held->second);
        textures.erase(held);
    }
    // A fresh id means a command still naming the old one finds no entry instead of another
    // texture. The counter must not hand out 0, because that id is a null TextureId and hand_over
    // draws it untextured.
    const std::uint64_t id = next_id++;
    textures[id] = std::get<sdl::UiTexture>(made);
    fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)));
    return std::nullopt;
}

std::optional<std::string_view> hand_over(const ImDrawData& data, const UiTextures& textures, UiRenderer& renderer) {
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    std::vector<float> positions;
    std::optional<std::string_view> failure;
    for (int l = 0; l < data.CmdListsCount && !failure; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const int vertex_count = list.VtxBuffer.Size;
        // One buffer serves list after list, and draw gets a pointer into it, so the renderer must
        // be done with the positions before the next list resizes it.
        positions.resize(2 * static_cast<std::size_t>(vertex_count));
        for (int v = 0; v < vertex_count; ++v) {
            // With an origin of 100 and a scale of 2, x = 150 becomes 100.
            positions[2 * v] = (list.VtxBuffer[v].pos.x - origin.x) * scale.x;
            positions[2 * v + 1] = (list.VtxBuffer[v].pos.y - origin.y) * scale.y;
        }
        const auto* vertex_bytes = reinterpret_cast<const std::uint8_t*>(list.VtxBuffer.Data);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr) continue;
            const ImVec4 r = command.ClipRect;
            // ClipRect holds two corners, while this array holds a corner and a size: at origin 0
            // and scale 2, x from 10 to 60 becomes a start of 20 and a width of 100.
            const std::array<std::int32_t, 4> clip = {
                saturated_i32((r.x - origin.x) * scale.x), saturated_i32((r.y - origin.y) * scale.y),
                saturated_i32((r.z - r.x) * scale.x), saturated_i32((r.w - r.y) * scale.y)};
            if (clip[2] <= 0 || clip[3] <= 0) continue;
            // Summed in 64 bits, since a 32-bit sum could wrap round and pass the test.
            if (std::uint64_t{command.IdxOffset} + command.ElemCount > static_cast<std::uint64_t>(list.IdxBuffer.Size)) {
                failure = past_indices;
                break;
            }
            // An offset equal to the vertex count is refused too, as no vertex would be left.
            if (command.VtxOffset >= static_cast<unsigned>(vertex_count)) {
                failure = past_vertices;
                break;
            }
            SDL_Texture* texture = nullptr;
            if (command.TextureId != nullptr) {
                const auto found = textures.find(texture_key(command.TextureId));
                if (found == textures.end()) {
                    failure = texture_not_made;
                    break;
                }
                // A texture of a replaced renderer is no failure: this command is passed over and
                // the later ones still draw.
                if (found->second.token != renderer.token() || !renderer.live(found->second.token)) continue;
                texture = found->second.texture;
            }
            // The command's indices count from VtxOffset, so the three streams start at that
            // vertex and the count shrinks by it: offset 100 of 250 leaves 150.
            const std::size_t first = command.VtxOffset;
            sdl::UiTriangles triangles;
            triangles.texture = texture;
            triangles.positions = positions.data() + 2 * first;
            // The converted positions are packed pairs of floats, 8 bytes apart, unlike the two
            // streams that step over whole ImGui vertices.
            triangles.position_stride = 8;
            triangles.colours = vertex_bytes + first * sizeof(ImDrawVert) + offsetof(ImDrawVert, col);
            triangles.colour_stride = sizeof(ImDrawVert);
            triangles.texture_coordinates =
                reinterpret_cast<const float*>(vertex_bytes + first * sizeof(ImDrawVert) + offsetof(ImDrawVert, uv));
            triangles.texture_coordinate_stride = sizeof(ImDrawVert);
            triangles.vertices = vertex_count - static_cast<int>(first);
            triangles.indices = list.IdxBuffer.Data + command.IdxOffset;
            triangles.index_count = static_cast<std::int32_t>(command.ElemCount);
            renderer.draw(clip, triangles);
        }
    }
    // Reached after a failure as well, because the breaks merely leave the loops; otherwise the
    // last command's clip would stay set for later drawing.
    renderer.clip_off();
    return failure;
}

}  // namespace zelk::dev_window
