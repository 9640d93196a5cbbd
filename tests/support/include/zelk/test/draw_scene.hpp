// A small drawing scene for the tests of noted drawing and the software rasteriser (programs that
// link the game's library): a frame record with the 32-bit texture formats, the four recorders
// with the platform handles set, a width x height 32-bit screen picture as the target, recorder 0
// as the calling thread's, and builders of vertices, fans and card textures of given texels.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/note_clear.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/states/states.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::test {

inline constexpr std::uint32_t untouched_pixel = 0xA5FF00FF;

class DrawScene {
  public:
    DrawScene(std::uint32_t width, std::uint32_t height)
        : frame(std::make_unique<gfx::GfxOwner>()), recorders(std::make_unique<draw_calls::DrawRecorders>()) {
        const gfx::TextureLayout with_alpha{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 1, 4, 6};
        const gfx::TextureLayout without_alpha{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0}}, 1, 4, 5};
        frame->surface.texture_layouts[3] = with_alpha;
        frame->surface.texture_layouts[4] = without_alpha;
        draw_calls::handles::set_platform_handles(*frame, *recorders);
        draw_calls::fans::set_thread_recorder(&recorder());
        screen(width, height);
    }
    ~DrawScene() {
        draw_calls::texture_store::release_all_textures(*frame);
        draw_calls::fans::set_thread_recorder(nullptr);
        draw_calls::handles::clear_platform_handles();  // the process's handles go with their records
    }
    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;

    draw_calls::DrawRecorder& recorder(std::size_t slot = 0) { return recorders->slots[slot]; }

    // A new screen picture of the size, every pixel untouched, and the recorders' size.
    void screen(std::uint32_t w, std::uint32_t h) {
        width = w;
        height = h;
        std::vector<std::uint8_t> bytes(std::size_t{w} * h * 4);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(untouched_pixel >> (8 * (i % 4)));
        pixels = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(bytes, std::size_t{w} * 4, false));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        frame->surface.screen_handle = gfx::screen_pixels_handle;
        frame->surface.screen_stride = w * 4;
        draw_calls::handles::set_target_size(w, h, 32);
    }

    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) const { return pixels->words[std::size_t{y} * width + x]; }
    std::vector<std::uint32_t> all_pixels() const {
        return {pixels->words.begin(), pixels->words.begin() + std::size_t{width} * height};
    }
    // Every pixel's x where it differs from untouched, row by row, as 'x' and '.' (a picture to
    // compare by eye in a failing test).
    std::string coverage() const {
        std::string out;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) out += pixel(x, y) == untouched_pixel ? '.' : 'x';
            out += '\n';
        }
        return out;
    }

    // Notes a fan of plain vertices (depth 0.5, rhw 1) in one colour.
    void fan(std::initializer_list<std::array<float, 2>> points, std::uint32_t colour = 0xFF204080,
             std::size_t slot = 0) {
        std::vector<draw_calls::ScreenVertex> vs;
        for (const auto& p : points) vs.push_back(vertex(p[0], p[1], colour));
        draw_calls::states::note_fan(recorder(slot), vs);
    }
    static draw_calls::ScreenVertex vertex(float x, float y, std::uint32_t colour, float u = 0, float v = 0,
                                           float z = 0.5f) {
        draw_calls::ScreenVertex out;
        out.x = x;
        out.y = y;
        out.z = z;
        out.rhw = 1.0f;
        out.diffuse = colour;
        out.specular = 0xFF000000;
        out.u = u;
        out.v = v;
        return out;
    }

    // Makes card texture n (the card pool filled up to it) of w x h in format 3 (with alpha) or 4,
    // its level 0 holding texels row by row.
    std::uint32_t texture(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& texels,
                          std::uint32_t format = 3, std::uint32_t levels = 1) {
        const auto n = draw_calls::texture_store::allocate_texture(*frame, gfx::TexturePoolId::Card,
                                                                   gfx::texture_kind_base | format, w, h, levels);
        const std::uint32_t slot = frame->textures.card.textures[*n].levels[0] - 1;
        gfx::SharedPixels level = gfx::find_locked_pixels(slot + 2);
        // An empty list has no data pointer to copy from, even for no bytes.
        if (!texels.empty())
            std::memcpy(level->words.data(), texels.data(), std::min(texels.size() * 4, level->length));
        return *n;
    }

    // Makes the next system texture of w x h in format 3 or 4, one level; gives its index.
    std::uint32_t system_texture(std::uint32_t w, std::uint32_t h, std::uint32_t format = 3) {
        return *draw_calls::texture_store::allocate_texture(*frame, gfx::TexturePoolId::System,
                                                            gfx::texture_kind_base | format, w, h, 1);
    }
    // The level-0 picture of system texture n.
    gfx::SharedPixels system_picture(std::uint32_t n) const {
        return gfx::find_locked_pixels(frame->textures.system.textures[n].levels[0] + 1);
    }

    void draw() { draw_calls::fans::draw_noted_frame(); }

    std::unique_ptr<gfx::GfxOwner> frame;
    std::unique_ptr<draw_calls::DrawRecorders> recorders;
    gfx::SharedPixels pixels;
    std::uint32_t width = 0, height = 0;
};

// Sets the states of plain Gouraud drawing: no depth test or writes, no fog, no blending, no
// alpha test, no texture, both windings drawn.
inline void plain_states(draw_calls::DrawRecorder& r) {
    namespace st = draw_calls::states;
    namespace n = draw_calls::state;
    st::set_state(r, 0, n::depth_test);
    st::set_state(r, 0, n::depth_write);
    st::set_state(r, 0, n::fog);
    st::set_state(r, 0, n::blending);
    st::set_state(r, 0, n::alpha_test);
    st::set_state(r, 1, n::cull);
    st::set_texture(r, draw_calls::no_texture);
}

}  // namespace zelk::test
