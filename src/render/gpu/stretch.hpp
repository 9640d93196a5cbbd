// The mirror's picture copied on the GPU into the texture cache entry of the held texture that
// shows it, with its mip levels when texture mipmapping is on, so that the scene samples it like
// any noted texture.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/platform/render/gpu_backend.hpp"

namespace zelk::render::gpu {

// The levels of a mirror copy: floor(log2(max(width, height))) + 1 with mipmapping, else 1.
std::uint32_t mirror_level_count(std::uint32_t width, std::uint32_t height, bool mipmapping);

// Copies the mirror target into the cache entry of (slot, generation), after the texture store's
// pending changes. False when no copy was made (no mirror picture of that size ready; a failed
// command buffer, level pass or submit, logged "render: the mirror's picture was not loaded: ..."),
// SDL's text when the texture cannot be made.
Result<bool> mirror_copy(GpuBackend& backend, std::uint32_t slot, std::uint32_t generation, std::uint32_t width,
                         std::uint32_t height, std::span<const batches::TextureKey> changed,
                         std::span<const batches::TextureKey> removed);
// The same with the texture store's own pending changes.
Result<bool> mirror_copy(GpuBackend& backend, std::uint32_t slot, std::uint32_t generation, std::uint32_t width,
                         std::uint32_t height);

// Records the passes of levels 1 .. n - 1 of the destination, each the 2 x 2 average of the one
// above, through the scratch targets; "no mirror picture" without the mirror pass's record.
Status mirror_levels(GpuBackend& backend, sdl_gpu::CommandId commands, const TextureRecord& mirror,
                     const TextureRecord& destination);

}  // namespace zelk::render::gpu
