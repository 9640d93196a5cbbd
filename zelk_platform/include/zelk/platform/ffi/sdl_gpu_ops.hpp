// The guarded operations of the GPU layer: each measures its sizes, regions and offsets before
// the device call, stops the program on a broken limit, and gives SDL's error text where the
// device refuses to make or map something.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl_gpu_device.hpp"

namespace zelk::sdl_gpu {

// SDL's error text as a recoverable error.
Error device_error(const Device& device);

Result<TextureRecord> create_texture(Device& device, PixelKind kind, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t levels, std::uint8_t usage = use_sampler);
// A multisampled target (colour or depth); a count the device does not take, or a sampled one,
// stops the program.
Result<TextureRecord> create_multisample_texture(Device& device, bool depth, std::uint32_t width,
                                                 std::uint32_t height, std::uint8_t usage, std::uint32_t samples);
Result<TransferBufferRecord> create_transfer_buffer(Device& device, std::uint32_t bytes);
Result<VertexBufferRecord> create_vertex_buffer(Device& device, std::uint32_t bytes);

struct MadePipeline {
    PipelineId pipeline;
    std::uint32_t stride = 0;
};
// A sample count other than 1, 2, 4 or 8 stops the program.
Result<MadePipeline> create_pipeline(Device& device, ShaderId vertex, ShaderId fragment, const PipelineDesc& desc);
// A full-screen pipeline: the full-screen vertex shader and the given fragment shader (one
// sampler), no vertex buffer, blending off, no depth, every channel written; both shaders are
// released once it is made.
Result<MadePipeline> create_fullscreen_pipeline(Device& device, ShaderId vertex, ShaderId fragment,
                                                std::uint32_t samples = 1);
Result<SamplerId> make_sampler(Device& device, bool linear, bool clamp, bool mipmaps, std::uint32_t anisotropy);

// Maps (cycling when asked), copies the bytes at the offset, unmaps: past the buffer stops the
// program ("past the transfer buffer"); a failed map gives SDL's text.
Status write_transfer_buffer(Device& device, const TransferBufferRecord& buffer, std::uint64_t offset,
                             std::span<const std::uint8_t> bytes, bool cycle);
// One map with cycling for every run.
Status write_transfer_runs(Device& device, const TransferBufferRecord& buffer,
                           std::span<const std::pair<std::uint64_t, std::span<const std::uint8_t>>> runs);

// Opening a pass SDL cannot begin stops the program (" a GPU pass SDL could not begin: ...").
CopyPassId begin_copy_pass(Device& device, CommandId commands);
// Colour loaded and stored; depth cleared to 1 when asked, else loaded.
RenderPassId begin_target_pass(Device& device, CommandId commands, TextureId colour, TextureId depth,
                               bool clear_depth);
// The colour target alone, its contents not loaded.
RenderPassId begin_colour_pass(Device& device, CommandId commands, TextureId colour);

// Level 0 from the offset (cycling); the whole picture must lie inside the transfer buffer.
void upload_to_texture(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                       const TextureRecord& to, std::uint32_t width, std::uint32_t height);
// Mip level k of its size (cycling only for level 0).
void upload_level(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                  const TextureRecord& to, std::uint32_t level, std::uint32_t width, std::uint32_t height);
// A region of level 0, not cycling.
void upload_region(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                   const TextureRecord& to, const Region& region);
// Full-width rows of level 0 from the first, not cycling.
void upload_rows(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                 const TextureRecord& to, std::uint32_t first_row, std::uint32_t rows);
// The first bytes of the transfer buffer to the start of the vertex buffer (cycling).
void upload_to_buffer(Device& device, CopyPassId pass, const TransferBufferRecord& from,
                      const VertexBufferRecord& to, std::uint64_t bytes);

void blit_texture(Device& device, CommandId commands, const TextureRecord& from, std::uint32_t from_width,
                  std::uint32_t from_height, const TextureRecord& to, std::uint32_t to_width, std::uint32_t to_height,
                  bool linear);
// Level 0 of the source onto mip level `level` of the destination at that level's size.
void blit_to_level(Device& device, CommandId commands, const TextureRecord& from, std::uint32_t from_width,
                   std::uint32_t from_height, const TextureRecord& to, std::uint32_t level, bool linear);

// The colour texture read back whole, width x height x 4 bytes, through a download buffer and
// a fence.
Result<std::vector<std::uint8_t>> download_picture(Device& device, const TextureRecord& colour);

}  // namespace zelk::sdl_gpu
