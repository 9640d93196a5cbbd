/*
 * Makes, fills and binds 2D and array textures while recording the current unit, the 2D texture on
 * each unit and the sizes of 2D textures. That record lets texture_sub_image refuse a region
 * outside the bound texture before GL sees it, so a 2D texture has to be bound and sized through
 * these functions for a later update to pass. Array textures are bound straight through GL and
 * leave the 2D record alone.
 */
#include <fmt/format.h>

#include <algorithm>

#include "zelk/platform/ffi/gl_ops.hpp"

namespace zelk::gl {
namespace {

// Counts 4 bytes a pixel, with a negative side taken as 0: 2 x 3 needs 24 bytes. The callers pass
// 32-bit sides, so the 64-bit product does not wrap.
std::uint64_t picture_bytes(std::int64_t width, std::int64_t height) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0)) *
           static_cast<std::uint64_t>(std::max<std::int64_t>(height, 0)) * 4;
}

void check_picture(std::int64_t width, std::int64_t height, std::size_t bytes) {
    if (bytes < picture_bytes(width, height)) refuse(short_picture);
}

// The texture recorded on the current unit, 0 when none (or the unit is past the table).
GLuint current_texture(const VertexExtent& extent) {
    return extent.current_unit < texture_units ? extent.unit_textures[extent.current_unit] : 0;
}

}  // namespace

// A unit past the table is still recorded; current_texture then answers 0 for it.
void active_texture(GlState& state, std::uint64_t unit) {
    state.gl.glActiveTexture(TEXTURE0 + static_cast<GLenum>(unit));
    ExtentHold(state)->current_unit = unit;
}

void bind_texture_2d(GlState& state, GLuint texture) {
    {
        // The inner block ends the hold before GL is called.
        ExtentHold extent(state);
        if (extent->current_unit < texture_units) extent->unit_textures[extent->current_unit] = texture;
    }
    state.gl.glBindTexture(TEXTURE_2D, texture);
}

// Without pixels, GL sets aside storage whose contents are undefined until something is written.
void create_texture_2d(GlState& state, std::int32_t width, std::int32_t height,
                       std::optional<std::span<const std::uint8_t>> pixels) {
    if (pixels) check_picture(width, height, pixels->size());
    state.gl.glTexImage2D(TEXTURE_2D, 0, static_cast<GLint>(RGBA8), width, height, 0, RGBA, UNSIGNED_BYTE,
                          pixels ? pixels->data() : nullptr);
    ExtentHold extent(state);
    // With no texture recorded on the unit no size is stored, and texture_sub_image will refuse.
    if (GLuint texture = current_texture(*extent)) extent->texture_sizes[texture] = {width, height};
}

void texture_sub_image(GlState& state, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::span<const std::uint8_t> pixels) {
    check_picture(width, height, pixels.size());
    {
        ExtentHold extent(state);
        GLuint texture = current_texture(*extent);
        auto size = extent->texture_sizes.find(texture);
        if (texture == 0 || size == extent->texture_sizes.end()) {
            refuse("no sized 2D texture is bound to take a picture");
        }
        auto [texture_width, texture_height] = size->second;
        // Widening x and y first keeps the sums from overflowing. On a 16 x 16 texture, x 8 with
        // width 8 reaches 16 and passes; width 9 is refused.
        if (x < 0 || y < 0 || width < 0 || height < 0 || std::int64_t{x} + width > texture_width ||
            std::int64_t{y} + height > texture_height) {
            refuse(fmt::format("a {} x {} region at ({}, {}) is not inside a {} x {} texture", width, height, x, y,
                               texture_width, texture_height));
        }
    }
    state.gl.glTexSubImage2D(TEXTURE_2D, 0, x, y, width, height, RGBA, UNSIGNED_BYTE, pixels.data());
}

// Reads from the lower left corner, so the bottom row comes first. The size check stops GL from
// writing past the destination.
void read_pixels(GlState& state, std::int32_t width, std::int32_t height, std::span<std::uint8_t> destination) {
    check_picture(width, height, destination.size());
    state.gl.glReadPixels(0, 0, width, height, RGBA, UNSIGNED_BYTE, destination.data());
}

// Counts the halvings of the longer side down to 1: 256 x 64 gives 8, and a side of 0 or 1 gives
// 0.
std::uint32_t last_mip_level(std::uint32_t width, std::uint32_t height) {
    std::uint32_t side = std::max(width, height);
    std::uint32_t level = 0;
    while (side > 1) {
        side >>= 1;
        ++level;
    }
    return level;
}

TextureGroup create_array_texture(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layers) {
    auto& gl = state.gl;
    TextureGroup made;
    made.capacity = layers;
    gl.glGenTextures(1, &made.texture);
    gl.glBindTexture(TEXTURE_2D_ARRAY, made.texture);
    gl.glTexImage3D(TEXTURE_2D_ARRAY, 0, static_cast<GLint>(RGBA8), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), static_cast<GLsizei>(layers), 0, RGBA, UNSIGNED_BYTE, nullptr);
    // GL's default maximum level is 1000, so a texture with level 0 alone would be incomplete
    // under a mipmapping filter. define_mip_levels raises this cap again.
    gl.glTexParameteri(TEXTURE_2D_ARRAY, TEXTURE_MAX_LEVEL, 0);
    if (state.mipmapping) define_mip_levels(state, width, height, layers);
    made.mipmapped = state.mipmapping;
    return made;
}

// Works on the array texture bound to the active unit, so bind it first. The shorter side stops at
// 1: 8 x 2 gets levels of 4 x 1, 2 x 1 and 1 x 1.
void define_mip_levels(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layers) {
    auto& gl = state.gl;
    const std::uint32_t last = last_mip_level(width, height);
    for (std::uint32_t level = 1; level <= last; ++level) {
        gl.glTexImage3D(TEXTURE_2D_ARRAY, static_cast<GLint>(level), static_cast<GLint>(RGBA8),
                        static_cast<GLsizei>(std::max(width >> level, 1u)),
                        static_cast<GLsizei>(std::max(height >> level, 1u)), static_cast<GLsizei>(layers), 0, RGBA,
                        UNSIGNED_BYTE, nullptr);
    }
    gl.glTexParameteri(TEXTURE_2D_ARRAY, TEXTURE_MAX_LEVEL, static_cast<GLint>(last));
}

// Sizes 128 and 256 go together: asking for either binds the 128 group on the unit and the 256
// group on the next. Another size is bound alone with 0 beside it, and a size without a group
// binds 0. The second unit is left active.
void bind_array_textures(GlState& state, std::uint64_t unit, std::uint32_t width, std::uint32_t height) {
    auto texture_of = [&](std::uint32_t w, std::uint32_t h) -> GLuint {
        auto found = state.texture_groups.find({w, h});
        return found == state.texture_groups.end() ? 0 : found->second.texture;
    };
    bool shared_pair = (width == 128 && height == 128) || (width == 256 && height == 256);
    GLuint first = shared_pair ? texture_of(128, 128) : texture_of(width, height);
    GLuint second = shared_pair ? texture_of(256, 256) : 0;
    active_texture(state, unit);
    state.gl.glBindTexture(TEXTURE_2D_ARRAY, first);
    active_texture(state, unit + 1);
    state.gl.glBindTexture(TEXTURE_2D_ARRAY, second);
}

void bind_wash_texture(GlState& state) {
    if (!state.has_wash) return;
    auto& gl = state.gl;
    gl.glActiveTexture(TEXTURE0 + 1);
    {
        ExtentHold extent(state);
        extent->unit_textures[1] = state.wash_texture;
    }
    gl.glBindTexture(TEXTURE_2D, state.wash_texture);
    // Sampler 0 takes any sampler object off unit 1, so the texture's own parameters apply.
    gl.glBindSampler(1, 0);
    gl.glActiveTexture(TEXTURE0);
    ExtentHold(state)->current_unit = 0;
}

}  // namespace zelk::gl
