// One noted frame drawn on the SDL GPU device: the batches, the 2D quads from the atlas, the
// canvas rows and the retained background, recorded on one command buffer and submitted; into
// the screen target straight or through a scaled, sharp-scaled or larger target, and through a
// multisampled target when the options ask for one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/render/gpu_backend.hpp"

namespace zelk::render::gpu {

// What the frame settings give the draw.
struct FrameSettings {
    std::uint32_t render_scale = 100;    // percent
    std::uint32_t larger_percent = 100;  // the larger 3D, at most 400
    bool larger_suppressed = false;
    bool sharp_scaling = false;
    std::uint32_t anisotropy = 1;     // the option
    std::uint32_t multisampling = 1;  // the option
};

// A piece of the 2048 x 2048 atlas written this frame.
struct AtlasRegion {
    std::vector<std::uint8_t> pixels;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// The held texture's pixels converted into width x height x 4 bytes, or none when the store no
// longer holds it.
using TexturePixels =
    std::function<std::optional<std::vector<std::uint8_t>>(const draw_calls::TextureItem& texture)>;

struct GpuFrame {
    std::span<std::uint8_t> picture;  // the picture buffer, width x height x 4 bytes
    std::optional<std::vector<std::uint8_t>> noted_rows;  // one flag a row; none: scanned
    const draw_calls::NotedDrawing* drawing = nullptr;
    std::vector<QuadRecord> quads;
    std::vector<AtlasRegion> atlas;
    std::shared_ptr<const std::vector<std::uint8_t>> background;  // a new background to upload
    FrameSettings settings;
    std::uint32_t cuts = 0;  // the cuts word, read once a frame
    std::vector<batches::TextureKey> changed, removed;  // the texture store's pending changes
    TexturePixels pixels;
};

// Draws the frame; SDL's error text when a make, map, acquire or submit fails. After a submit
// the canvas rows drawn read the untouched fill again.
Status draw(GpuBackend& backend, GpuFrame& frame);

// The first `count` batches of the plan in plan order, each with its pipeline, at the percent
// of the target's size; the shader cuts are the first six cut bits. A range past the vertex
// buffer stops the program.
void draw_batches(GpuBackend& backend, sdl_gpu::CommandId commands, sdl_gpu::RenderPassId pass,
                  const batches::BatchPlan& plan, std::span<const sdl_gpu::MadePipeline> pipelines, std::size_t count,
                  std::uint32_t percent, std::uint32_t shader_cuts);

// The larger-3D compose into the output larger colour: where the screen colour equals the kept
// screen copy texel for texel, the input larger picture; elsewhere the screen scaled up.
void record_screen_copy(GpuBackend& backend, sdl_gpu::CommandId commands, const TextureRecord& input,
                        const TextureRecord& output);

// The texture store's changes on the cache: changed entries stale, freed ones removed; gives the
// removed entries for their textures to be released.
std::vector<TextureCacheEntry> take_texture_changes(GpuBackend& backend, std::span<const batches::TextureKey> changed,
                                                    std::span<const batches::TextureKey> removed);

}  // namespace zelk::render::gpu
