// The SDL GPU renderer's state on its device: the screen targets and the scaled and larger
// targets, shaders, pipelines and their cache, samplers, the multisample slots, the GPU texture
// cache, the quad layer and the scene buffers; with what makes and releases them, the pure rules
// of a frame's target sizes and step list, and the 2D quads' vertices.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/quads.hpp"

namespace zelk::render::gpu {

using sdl_gpu::MadePipeline;
using sdl_gpu::TextureRecord;
using sdl_gpu::TransferBufferRecord;
using sdl_gpu::VertexBufferRecord;

// State bytes of made-on-need targets.
inline constexpr std::uint8_t target_none = 2, target_made_now = 1, target_made_before = 0;

struct TextureCacheEntry {
    std::uint32_t width = 0, height = 0;
    TextureRecord texture;
    std::uint32_t levels = 1;
    std::uint8_t stale = 0;
    std::uint8_t copied = 0;  // filled by a copy on the GPU
};

struct MultisampleSlot {
    bool made = false;
    TextureRecord colour, depth;
    std::uint32_t width = 0, height = 0;
    bool clear_depth = false;
};

struct ScaledTargets {
    TextureRecord colour, depth;
    std::uint8_t state = target_none;
    std::uint32_t width = 0, height = 0;
};

struct LargerTargets {
    std::array<TextureRecord, 3> colours;  // larger colours 1, 2 and 3 (handed out)
    TextureRecord screen_copy;             // the screen as the last frame kept it
    TextureRecord depth;
    std::uint8_t state = target_none;
    std::uint32_t width = 0, height = 0;
};

// The developer comparison's check textures (the check picture, the colour and depth targets it
// is drawn into, and the picture's upload buffer), kept only while the background check asks.
struct CheckTextures {
    TextureRecord picture, colour, depth;
    TransferBufferRecord upload;
    std::uint8_t state = target_none;
    std::uint32_t width = 0, height = 0;
};

// The mirror's target as the mirror pass fills it, and the scratch targets of its mip levels.
struct MirrorRecord {
    TextureRecord target;
    std::uint32_t width = 0, height = 0;
    std::uint8_t ready = 0;                              // 1: the target holds a finished picture
    std::optional<std::vector<TextureRecord>> scratch;  // levels 1 .. n - 1; none before the mirror pass
};

// The drawn frame stretched to the mirror's size and the download buffer it is read back through
// (width x height x 4 bytes); width 0 while none is made.
struct StretchTarget {
    TextureRecord target;
    TransferBufferRecord download;
    std::uint32_t width = 0, height = 0;
};

struct QuadLayer {
    bool made = false;
    MadePipeline pipeline;
    VertexBufferRecord vertices;
    TransferBufferRecord upload;
    TextureRecord atlas;
};

struct PipelineCacheKey {
    batches::PipelineKey key;
    std::uint32_t samples = 1;
    friend auto operator<=>(const PipelineCacheKey& a, const PipelineCacheKey& b) {
        const auto bytes = [](const PipelineCacheKey& k) {
            return std::array<std::uint32_t, 7>{k.key.depth_write, k.key.colour_write,      k.key.cull,
                                                k.key.depth_compare, k.key.source_blend, k.key.destination_blend,
                                                k.samples};
        };
        return bytes(a) <=> bytes(b);
    }
    friend bool operator==(const PipelineCacheKey&, const PipelineCacheKey&) = default;
};

struct GpuBackend {
    std::shared_ptr<sdl_gpu::Device> device;

    TextureRecord screen_colour, screen_depth, canvas, background;
    TransferBufferRecord canvas_upload, background_upload;
    std::uint32_t width = 0, height = 0;
    std::uint64_t generation = 0;
    bool clear_depth = false;
    bool background_held = false;  // a background was uploaded into its texture

    sdl_gpu::ShaderId scene_vertex, scene_fragment;
    MadePipeline picture, compose, sharp, multisample_copy;

    std::array<sdl_gpu::SamplerId, 8> samplers{};  // mipmapped x 4 + clamp x 2 + linear
    sdl_gpu::SamplerId linear_clamp;
    std::uint32_t anisotropy = 1;
    std::uint32_t current_sampler = 0;
    TextureRecord white;
    bool white_filled = false;  // its texel goes up with the first frame's copy pass

    std::uint32_t samples = 1;
    std::array<MultisampleSlot, 3> slots;  // screen, scaled, larger

    std::map<PipelineCacheKey, MadePipeline> pipelines;
    std::unordered_map<batches::TextureKey, TextureCacheEntry, batches::KeyHash> textures;
    bool mipmapping = false;

    QuadLayer quads;
    VertexBufferRecord scene_vertices;
    TransferBufferRecord scene_upload;

    ScaledTargets scaled;
    LargerTargets larger;
    CheckTextures check;
    std::optional<MirrorRecord> mirror;
    StretchTarget stretch;
    MadePipeline mirror_reduce;  // made on the first mirror with mip levels
    bool kept_present = false;
    std::uint32_t kept_index = 0;

    std::uint32_t cuts = 0;  // the last cuts word seen
};

// At renderer start: the scene shaders, the picture and compose pipelines, the samplers, the
// linear clamp sampler and the 1 x 1 white texture. SDL's text when one is refused (all made
// so far released).
Result<std::unique_ptr<GpuBackend>> start(std::shared_ptr<sdl_gpu::Device> device);
// Releases every GPU object the backend holds.
void release(GpuBackend& backend);
// The mirror's target and its scratch levels released; the backend has no mirror record after.
void release_mirror(GpuBackend& backend);
// The stretch target and its download buffer released.
void release_stretch(GpuBackend& backend);

// The screen targets at the size; nothing when unchanged; on a failure the old ones stay.
Status make_targets(GpuBackend& backend, std::uint32_t width, std::uint32_t height);
Status make_scaled_target(GpuBackend& backend, std::uint32_t width, std::uint32_t height);
Status make_larger_targets(GpuBackend& backend, std::uint32_t width, std::uint32_t height);
// The three slots' textures, the multisample copy pipeline and every cached pipeline of more
// than one sample.
void release_multisample_slots(GpuBackend& backend);
// The slot of a target kind made (or remade) for the size with the sample count.
Status make_multisample_slot(GpuBackend& backend, std::uint32_t kind, std::uint32_t width, std::uint32_t height,
                             std::uint32_t samples);

// The eight samplers at the level (released first when made); the current sampler becomes 0.
Status remake_samplers(GpuBackend& backend, std::uint32_t anisotropy);

std::optional<TextureCacheEntry> texture_cache_put(GpuBackend& backend, batches::TextureKey key,
                                                   const TextureCacheEntry& entry);
TextureCacheEntry* texture_cache_find(GpuBackend& backend, batches::TextureKey key);

// The scene pipeline description of a batch key at a sample count, and the backend's fixed ones.
sdl_gpu::PipelineDesc scene_pipeline_desc(const batches::PipelineKey& key, std::uint32_t samples);
sdl_gpu::PipelineDesc quad_pipeline_desc();
sdl_gpu::PipelineDesc picture_pipeline_desc();
sdl_gpu::PipelineDesc compose_pipeline_desc();
// The scene pipeline of the key, from the cache or made and cached.
Result<MadePipeline> scene_pipeline(GpuBackend& backend, const batches::PipelineKey& key, std::uint32_t samples);
Result<MadePipeline> sharp_pipeline(GpuBackend& backend);
// The mirror's level pipeline (the mirror reduce fragment), made on first use and kept.
Result<MadePipeline> mirror_reduce_pipeline(GpuBackend& backend);
// The quad pipeline (made on the first frame with quads; the caller keeps it).
Result<MadePipeline> make_quad_pipeline(GpuBackend& backend);

// The level of an option value under a device limit: 16, 8, 4, 2 or 1; and the sample count.
std::uint32_t anisotropy_level(std::uint32_t option, std::uint32_t limit);
std::uint32_t sample_level(std::uint32_t option, std::uint32_t limit);

enum class TargetMode : std::uint8_t { Screen, Scaled, Sharp, Larger };
struct TargetSize {
    std::uint32_t kind = 0;  // 0 screen, 1 scaled, 2 larger
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const TargetSize&, const TargetSize&) = default;
};
// The sizes each target of the mode is made at (s the render scale, the larger size given).
std::vector<TargetSize> target_sizes(TargetMode mode, std::uint32_t width, std::uint32_t height, std::uint32_t scale,
                                     std::uint32_t larger_width = 0, std::uint32_t larger_height = 0);
// ceil(size x percent / 100).
std::uint32_t scaled_size(std::uint32_t size, std::uint32_t percent);

enum class StepKind : std::uint8_t { CopyIn = 0, KeptPicture = 1, Scene = 2, CopyOut = 3, Keep = 4 };
enum class StepFilter : std::uint8_t { Nearest = 0, Linear = 1, Sharp = 2 };
struct FrameStep {
    StepKind kind = StepKind::Scene;
    StepFilter filter = StepFilter::Nearest;
    std::uint32_t percent = 100;
    std::uint64_t target = 0;  // 0 screen, 1 scaled, 2 larger
    std::uint64_t source = 0;  // larger colour index (0 or 1) for the larger steps
    friend bool operator==(const FrameStep&, const FrameStep&) = default;
};
// The step list of a mode: s the render scale, p the larger-3D percent, the kept picture's index.
std::vector<FrameStep> frame_steps(TargetMode mode, std::uint32_t scale, std::uint32_t larger_percent,
                                   std::optional<std::uint32_t> kept);

}  // namespace zelk::render::gpu
