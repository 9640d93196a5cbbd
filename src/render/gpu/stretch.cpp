/*
 * Copies the kept mirror picture into a texture cache entry and builds the smaller levels below
 * it. mirror_copy applies the texture changes, checks that a picture of the right size is ready,
 * finds or makes the entry, then records everything into one command buffer. mirror_levels draws
 * each level into a scratch target from the level above and blits it into the entry. The scratch
 * targets stay in the backend's mirror record between copies, so they follow the mirror's size and
 * are remade when the level count changes.
 */
#include "render/gpu/stretch.hpp"

#include <algorithm>
#include <bit>
#include <vector>

#include "render/gpu/frame_draw.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::render::gpu {
namespace {

constexpr std::string_view mirror_not_loaded = "render: the mirror's picture was not loaded: ";

// Halves a side once per level and stops at 1: for 64 x 16, level 5 is 2 x 1, where the bare shift
// would give a height of 0.
std::uint32_t level_side(std::uint32_t side, std::uint32_t level) {
    return std::max(side >> level, 1u);
}

// Gives a successful false rather than an error, so the caller gets the same answer as when no
// picture was ready.
Result<bool> not_loaded(std::string_view why) {
    logfile::write_program_line(std::string(mirror_not_loaded) + std::string(why));
    return false;
}

// The scratch targets of levels 1 .. n - 1 of the mirror's size, all or none.
Status make_scratch(GpuBackend& b, std::vector<TextureRecord>& scratch, std::uint32_t levels) {
    // scratch[k - 1] holds level k. The list must come in empty, as the targets are appended to
    // it.
    for (std::uint32_t k = 1; k < levels; ++k) {
        auto made = sdl_gpu::create_texture(*b.device, sdl_gpu::PixelKind::Bgra8, level_side(b.mirror->width, k),
                                            level_side(b.mirror->height, k), 1,
                                            sdl_gpu::use_sampler | sdl_gpu::use_colour_target);
        if (!made) {
            for (TextureRecord& t : scratch) b.device->release(t.texture);
            scratch.clear();
            return made.error();
        }
        scratch.push_back(*made);
    }
    return ok();
}

}  // namespace

std::uint32_t mirror_level_count(std::uint32_t width, std::uint32_t height, bool mipmapping) {
    if (!mipmapping) return 1;
    // The bit width of the longer side: 256 x 64 gives 9 levels, 100 x 30 gives 7 (100, 50, 25,
    // 12, 6, 3, 1). The 1u keeps a 0 x 0 size at one level.
    return static_cast<std::uint32_t>(std::bit_width(std::max({width, height, 1u})));
}

Status mirror_levels(GpuBackend& b, sdl_gpu::CommandId commands, const TextureRecord& mirror,
                     const TextureRecord& destination) {
    if (!b.mirror || !b.mirror->scratch) return Error{ErrorKind::Recoverable, "no mirror picture"};
    std::vector<TextureRecord>& scratch = *b.mirror->scratch;
    if (!scratch.empty() && scratch.size() + 1 != destination.levels) {
        // Made for another level count (mipmapping switched since): made anew.
        for (TextureRecord& t : scratch) b.device->release(t.texture);
        scratch.clear();
    }
    if (scratch.empty()) ZELK_TRY(make_scratch(b, scratch, destination.levels));
    const auto pipeline = mirror_reduce_pipeline(b);
    if (!pipeline) return pipeline.error();
    sdl_gpu::Device& d = *b.device;
    for (std::uint32_t k = 1; k < destination.levels; ++k) {
        // Level 1 reads the mirror itself; level 3 reads scratch[1], which holds level 2. The
        // levels must therefore be drawn in rising order.
        const TextureRecord& source = k == 1 ? mirror : scratch[k - 2];
        const TextureRecord& target = scratch[k - 1];
        const std::uint32_t w = level_side(destination.width, k), h = level_side(destination.height, k);
        const sdl_gpu::RenderPassId pass = sdl_gpu::begin_colour_pass(d, commands, target.texture);
        d.set_viewport(pass, {0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)});
        d.bind_pipeline(pass, pipeline->pipeline);
        const sdl_gpu::TextureSampler binding{source.texture, b.samplers[b.current_sampler]};
        d.bind_fragment_samplers(pass, 0, std::span(&binding, 1));
        d.draw(pass, 3, 0);
        d.end_render_pass(pass);
        // Only this blit writes the destination's level, so the destination is never sampled by
        // the passes that build it.
        sdl_gpu::blit_to_level(d, commands, target, w, h, destination, k, false);
    }
    return ok();
}

Result<bool> mirror_copy(GpuBackend& b, std::uint32_t slot, std::uint32_t generation, std::uint32_t width,
                         std::uint32_t height, std::span<const batches::TextureKey> changed,
                         std::span<const batches::TextureKey> removed) {
    sdl_gpu::Device& d = *b.device;
    // Done before the mirror is looked at: the shorter overload has already taken these changes
    // from the store, so returning first would lose them. The entries handed back are released
    // here.
    for (TextureCacheEntry& gone : take_texture_changes(b, changed, removed)) d.release(gone.texture.texture);
    if (!b.mirror || b.mirror->width != width || b.mirror->height != height || b.mirror->ready != 1) return false;

    const std::uint32_t levels = mirror_level_count(width, height, b.mipmapping);
    const batches::TextureKey key{slot, generation};
    const TextureCacheEntry* held = texture_cache_find(b, key);
    // The held texture is written over only if an earlier copy made it with the same size and
    // level count; otherwise a new one takes its place under the same key.
    const bool reuse = held && held->copied && held->width == width && held->height == height && held->levels == levels;
    if (!reuse) {
        auto made = sdl_gpu::create_texture(d, sdl_gpu::PixelKind::Bgra8, width, height, levels,
                                            sdl_gpu::use_sampler | sdl_gpu::use_colour_target);
        if (!made) return made.error();
        if (auto replaced = texture_cache_put(b, key, {width, height, *made, levels, 0, 1}))
            d.release(replaced->texture.texture);
    }
    // Looked up again because held may be null or stand for the entry just replaced.
    TextureCacheEntry* entry = texture_cache_find(b, key);
    if (!entry) return not_loaded("no texture for the mirror");

    const sdl_gpu::CommandId commands = d.acquire_command_buffer();
    if (!commands) return not_loaded(d.error_text());
    sdl_gpu::blit_texture(d, commands, b.mirror->target, width, height, entry->texture, width, height, false);
    if (levels >= 2) {
        if (Status made = mirror_levels(b, commands, b.mirror->target, entry->texture); !made) {
            // An acquired command buffer has to end in a submit or a cancel. Cancelling also drops
            // the blit of level 0 recorded above.
            d.cancel(commands);
            return not_loaded(made.error().text);
        }
    }
    if (!d.submit(commands)) return not_loaded(d.error_text());
    // Cleared only once the submit has succeeded; a failed level pass or submit leaves the mark as
    // it was.
    entry->stale = 0;
    return true;
}

Result<bool> mirror_copy(GpuBackend& b, std::uint32_t slot, std::uint32_t generation, std::uint32_t width,
                         std::uint32_t height) {
    const textures::PendingTextureChanges pending = textures::take_pending();
    // The spans need contiguous storage, which these vectors give until the call returns.
    const std::vector<batches::TextureKey> changed(pending.changed.begin(), pending.changed.end());
    const std::vector<batches::TextureKey> removed(pending.removed.begin(), pending.removed.end());
    return mirror_copy(b, slot, generation, width, height, changed, removed);
}

}  // namespace zelk::render::gpu
