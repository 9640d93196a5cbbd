/*
 * Stores textures of equal size as layers of one array texture per size, and remembers in
 * key_places which layer each key holds. An upload finds or allocates its key's layer, then writes
 * the pixels and, for a mipmapped group, the lower levels. Released layers go on the group's free
 * list and are reused before unused ones; a full group is replaced by one of twice the capacity
 * with the layer numbers unchanged. Mipmapping starts off and, once follow_mip_requests turns it
 * on, is not turned off here.
 */
#include "zelk/platform/render/gl_texture_groups.hpp"

#include <algorithm>
#include <span>

#include "zelk/core/gfx/texture_levels.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_slow_steps.hpp"
#include "zelk/platform/render/gl_stats.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;
using gl::GroupSize;
using gl::TextureGroup;
using gl::GLint;
using gl::GLsizei;
using gl::GLuint;

// Layers in a new group. Doubling then gives 32, 64 and so on.
constexpr std::uint32_t first_capacity = 16;

// Panics when there are fewer than four bytes per pixel, as GL would read past the end of the
// data: 64 by 64 needs 16384. Extra bytes pass, and the 64-bit sizes keep the product from
// wrapping.
void check_bytes(std::uint64_t have, std::uint64_t width, std::uint64_t height) {
    if (have < width * height * 4) zelk::panic(std::string(gl::short_picture));
}

// Forgets the texture wherever the bookkeeping has it (bound units and sizes).
void forget_texture(GlState& state, GLuint texture) {
    gl::ExtentHold extent(state);
    // GL may give a deleted name to a new texture, and a stale entry would then claim that the new
    // one is already bound.
    for (GLuint& bound : extent->unit_textures)
        if (bound == texture) bound = 0;
    extent->texture_sizes.erase(texture);
}

// The group doubled: a new array, the used layers copied into it on the card, the old one deleted.
void grow(GlState& state, GroupSize size, TextureGroup old) {
    // The caller has already taken the group out of the map, so this function must put it back
    // before returning.
    auto& gl = state.gl;
    const auto [w, h] = size;
    TextureGroup grown = gl::create_array_texture(state, w, h, old.capacity * 2);
    // The old layers are attached one at a time to a borrowed frame buffer and copied from there.
    // The copy writes to whichever array is bound, so create_array_texture has to leave the new
    // one bound.
    gl.glBindFramebuffer(gl::READ_FRAMEBUFFER, state.objects.frame_buffers[1]);
    for (std::uint32_t i = 0; i < old.used; ++i) {
        gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, old.texture, 0,
                                     static_cast<GLint>(i));
        gl.glCopyTexSubImage3D(gl::TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), 0, 0, static_cast<GLsizei>(w),
                               static_cast<GLsizei>(h));
    }
    // Detaches the old array before it is deleted, so the borrowed frame buffer holds no reference
    // to it.
    gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0, 0, 0, 0);
    gl.glBindFramebuffer(gl::READ_FRAMEBUFFER, 0);
    // Only level 0 was copied; the lower levels are computed again from it.
    if (old.mipmapped) {
        gl.glBindTexture(gl::TEXTURE_2D_ARRAY, grown.texture);
        gl.glGenerateMipmap(gl::TEXTURE_2D_ARRAY);
    }
    forget_texture(state, old.texture);
    gl.glDeleteTextures(1, &old.texture);
    // Only the texture and capacity change. The used count, free list and mipmap flag carry over,
    // so places stored in key_places stay valid.
    old.texture = grown.texture;
    old.capacity = grown.capacity;
    (void)textures_insert(state, size, std::move(old));
}

// Writes one level of one layer into the array currently bound, so the caller must bind the
// group's texture first.
void write_layer(GlState& state, std::uint32_t level, std::uint64_t width, std::uint64_t height, std::uint32_t layer,
                 std::span<const std::uint8_t> bytes) {
    check_bytes(bytes.size(), width, height);
    state.gl.glTexSubImage3D(gl::TEXTURE_2D_ARRAY, static_cast<GLint>(level), 0, 0, static_cast<GLint>(layer),
                             static_cast<GLsizei>(width), static_cast<GLsizei>(height), 1, gl::RGBA, gl::UNSIGNED_BYTE,
                             bytes.data());
}

// The key's layer for the size: its own again at the same size, else a new one (the old one freed).
std::uint32_t layer_for(GlState& state, const TextureKeyPair& key, std::uint32_t width, std::uint32_t height) {
    const auto found = state.key_places.find(key);
    if (found != state.key_places.end()) {
        const gl::KeyPlace place = found->second;
        if (place.width == width && place.height == height) return place.layer;
        // The old layer is freed before the new one is allocated. The key's entry still names the
        // old place until key_layer overwrites it.
        release_texture_layer(state, place.width, place.height, place.layer);
    }
    return allocate_texture_layer(state, width, height);
}

}  // namespace

// Puts the group in the map and hands back any group it displaced. No GL texture is deleted, so a
// displaced one is the caller's to deal with.
std::optional<TextureGroup> textures_insert(GlState& state, GroupSize size, TextureGroup group) {
    std::optional<TextureGroup> replaced = textures_remove(state, size);
    state.texture_groups.emplace(size, std::move(group));
    return replaced;
}

std::optional<TextureGroup> textures_remove(GlState& state, GroupSize size) {
    const auto found = state.texture_groups.find(size);
    if (found == state.texture_groups.end()) return std::nullopt;
    TextureGroup group = std::move(found->second);
    state.texture_groups.erase(found);
    return group;
}

// Returns a layer number in the group for this size, making the group if needed. The layer's old
// pixels are not cleared.
std::uint32_t allocate_texture_layer(GlState& state, std::uint32_t width, std::uint32_t height) {
    const GroupSize size{width, height};
    if (!state.texture_groups.contains(size))
        (void)textures_insert(state, size, gl::create_array_texture(state, width, height, first_capacity));
    {
        TextureGroup& group = state.texture_groups.at(size);
        // Growth happens only when no layer is free. With 16 of 16 used, the group grows to 32 and
        // the new layer is number 16.
        if (group.free_layers.empty() && group.used == group.capacity) grow(state, size, *textures_remove(state, size));
    }
    // Looked up again because growing removes the map entry and inserts another, which ends the
    // earlier reference.
    TextureGroup& group = state.texture_groups.at(size);
    if (!group.free_layers.empty()) {
        const std::uint32_t layer = group.free_layers.back();
        group.free_layers.pop_back();
        return layer;
    }
    return group.used++;
}

std::uint32_t key_layer(GlState& state, const TextureKeyPair& key, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t layer = layer_for(state, key, width, height);
    state.key_places[key] = {width, height, layer};
    return layer;
}

void write_lower_levels(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layer,
                        std::span<const std::uint8_t> rgba) {
    // Cuts off surplus bytes, and keeps the slice within the data when there are too few.
    const std::size_t whole = std::min<std::size_t>(std::size_t{width} * height * 4, rgba.size());
    const std::vector<gfx::TextureLevel> levels = gfx::texture_levels(rgba.first(whole), width, height);
    // Level 0 is written separately, so the first entry of the list belongs to mip level 1.
    for (std::size_t l = 0; l < levels.size(); ++l)
        write_layer(state, static_cast<std::uint32_t>(l + 1), levels[l].width, levels[l].height, layer,
                    levels[l].bytes);
}

// Marks the layer for reuse; an unknown size is ignored. The list is not checked for duplicates,
// so a layer must be released once only, or two keys would receive it.
void release_texture_layer(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layer) {
    const auto found = state.texture_groups.find({width, height});
    if (found != state.texture_groups.end()) found->second.free_layers.push_back(layer);
}

void upload_textures(GlState& state, const std::vector<GlTextureUpload>& uploads) {
    const StepClock::time_point started = StepClock::now();
    std::uint64_t total = 0;
    GlStats& stats = gl_stats();
    for (const GlTextureUpload& upload : uploads) {
        stats.texture_uploads.fetch_add(1);
        stats.texture_bytes.fetch_add(upload.rgba.size());
        total += upload.rgba.size();
        const auto width = static_cast<std::uint32_t>(upload.item.width);
        const auto height = static_cast<std::uint32_t>(upload.item.height);
        // The generation is part of the key, so a new generation gets its own layer while the old
        // one keeps its layer until released.
        const TextureKeyPair key{upload.item.texture_id, upload.item.generation};
        const std::uint32_t layer = key_layer(state, key, width, height);
        // Fetched after key_layer, which may have grown the group and replaced its texture.
        const TextureGroup& group = state.texture_groups.at({width, height});
        state.gl.glBindTexture(gl::TEXTURE_2D_ARRAY, group.texture);
        write_layer(state, 0, width, height, layer, upload.rgba);
        if (group.mipmapped) write_lower_levels(state, width, height, layer, upload.rgba);
    }
    log_slow_step("textures", started, total);
}

void release_textures(GlState& state, const std::vector<TextureKeyPair>& keys) {
    for (const TextureKeyPair& key : keys) {
        const auto found = state.key_places.find(key);
        if (found == state.key_places.end()) continue;
        const gl::KeyPlace place = found->second;
        // Erasing the entry first means a key listed twice frees its layer only once. The place
        // was copied beforehand, as erasing ends the iterator.
        state.key_places.erase(found);
        release_texture_layer(state, place.width, place.height, place.layer);
    }
}

// Turns mipmapping on at the first plan that asks for it, or at once when anisotropy is 2 or more,
// and gives the existing groups their lower levels. Later calls return immediately.
void follow_mip_requests(GlState& state, const batches::BatchPlan& plan) {
    if (state.mipmapping) return;
    const bool asked = std::any_of(plan.batches.begin(), plan.batches.end(), [](const batches::Batch& b) {
        // The second pass's levels count only when the batch really has a textured second pass.
        return b.mip_levels != 0 || (b.second.textured != batches::no_second_pass && b.second.mip_levels != 0);
    });
    if (state.anisotropy < 2 && !asked) return;
    state.mipmapping = true;
    // The sizes are collected first because the loop below removes and inserts map entries, which
    // would upset a loop over the map itself.
    std::vector<GroupSize> sizes;
    for (const auto& [size, group] : state.texture_groups)
        if (!group.mipmapped) sizes.push_back(size);
    for (const GroupSize& size : sizes) {
        TextureGroup group = *textures_remove(state, size);
        state.gl.glBindTexture(gl::TEXTURE_2D_ARRAY, group.texture);
        gl::define_mip_levels(state, size.first, size.second, group.capacity);
        state.gl.glGenerateMipmap(gl::TEXTURE_2D_ARRAY);
        group.mipmapped = true;
        (void)textures_insert(state, size, std::move(group));
    }
}

}  // namespace zelk::render::gles
