// The GPU device as the SDL GPU renderer sees it: a small interface of the program's own types
// (numbered objects, descriptions of sdl_gpu.hpp) that only render::gpu calls, through the
// guarded operations of sdl_gpu_ops.hpp. SDL2 has no GPU device, so no implementation of it is
// made in a run (create_device refuses); tests give a recording device.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl_gpu.hpp"

namespace zelk::sdl_gpu {

// Texture usage bits.
inline constexpr std::uint8_t use_sampler = 1, use_colour_target = 2, use_depth_target = 4;

struct TextureDesc {
    PixelKind kind = PixelKind::Bgra8;
    std::uint32_t width = 0, height = 0, levels = 1, samples = 1;
    std::uint8_t usage = use_sampler;
};

enum class ShaderStage : std::uint8_t { Vertex = 0, Fragment = 1 };
struct ShaderDesc {
    std::span<const std::uint8_t> code;  // SPIR-V, entry point "main"
    ShaderStage stage = ShaderStage::Vertex;
    std::uint32_t samplers = 0, uniform_buffers = 0;
};

// A render pass: its colour target (loaded or not; resolved into another texture when given)
// and its depth target (cleared to 1 or loaded), both stored.
struct PassTargets {
    TextureId colour;
    bool load_colour = true;
    TextureId resolve{};
    TextureId depth{};
    bool clear_depth = false;
};

struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Region {
    std::uint32_t level = 0, x = 0, y = 0, width = 0, height = 0;
};
struct TextureSampler {
    TextureId texture;
    SamplerId sampler;
};

// What the device was made with and takes.
struct DeviceLimits {
    bool anisotropy = false, depth_clamp = false;
    std::uint32_t samples = 1;  // the highest colour target sample count
};

class Device {
  public:
    virtual ~Device() = default;
    virtual DeviceLimits limits() const = 0;
    // SDL's current error text.
    virtual std::string error_text() const = 0;

    // Each gives none and leaves SDL's error text when it fails.
    virtual TextureId create_texture(const TextureDesc& desc) = 0;
    virtual BufferId create_vertex_buffer(std::uint32_t bytes) = 0;
    virtual TransferId create_transfer_buffer(bool upload, std::uint32_t bytes) = 0;
    virtual SamplerId create_sampler(const SamplerDescription& desc) = 0;
    virtual ShaderId create_shader(const ShaderDesc& desc) = 0;
    virtual PipelineId create_pipeline(ShaderId vertex, ShaderId fragment, const PipelineDesc& desc) = 0;
    virtual void release(TextureId) = 0;
    virtual void release(BufferId) = 0;
    virtual void release(TransferId) = 0;
    virtual void release(SamplerId) = 0;
    virtual void release(ShaderId) = 0;
    virtual void release(PipelineId) = 0;

    // The buffer's bytes until unmapped; empty when the map fails.
    virtual std::span<std::uint8_t> map(TransferId buffer, bool cycle) = 0;
    virtual void unmap(TransferId buffer) = 0;

    virtual CommandId acquire_command_buffer() = 0;
    // False, with SDL's error text, when the work is not taken.
    virtual bool submit(CommandId commands) = 0;
    // Submits and waits until the work is done (a fence).
    virtual bool submit_and_wait(CommandId commands) = 0;
    // Drops a command buffer unsubmitted, with all it recorded.
    virtual void cancel(CommandId commands) = 0;

    virtual CopyPassId begin_copy_pass(CommandId commands) = 0;
    virtual void upload_to_texture(CopyPassId pass, TransferId from, std::uint32_t offset, TextureId to,
                                   const Region& region, bool cycle) = 0;
    virtual void upload_to_buffer(CopyPassId pass, TransferId from, std::uint32_t offset, BufferId to,
                                  std::uint32_t bytes, bool cycle) = 0;
    virtual void download_from_texture(CopyPassId pass, TextureId from, const Region& region, TransferId to,
                                       std::uint32_t offset) = 0;
    virtual void end_copy_pass(CopyPassId pass) = 0;

    virtual RenderPassId begin_render_pass(CommandId commands, const PassTargets& targets) = 0;
    virtual void bind_pipeline(RenderPassId pass, PipelineId pipeline) = 0;
    virtual void set_viewport(RenderPassId pass, const Rect& viewport) = 0;
    virtual void set_scissor(RenderPassId pass, const Rect& scissor) = 0;
    virtual void bind_vertex_buffer(RenderPassId pass, BufferId buffer, std::uint32_t offset) = 0;
    virtual void bind_fragment_samplers(RenderPassId pass, std::uint32_t first_slot,
                                        std::span<const TextureSampler> bindings) = 0;
    virtual void draw(RenderPassId pass, std::uint32_t vertices, std::uint32_t first) = 0;
    virtual void end_render_pass(RenderPassId pass) = 0;
    virtual void push_vertex_uniform(CommandId commands, std::uint32_t slot, std::span<const std::uint8_t> data) = 0;
    virtual void push_fragment_uniform(CommandId commands, std::uint32_t slot,
                                       std::span<const std::uint8_t> data) = 0;
    // Level 0 regions from (0, 0), scaled, nearest or linear.
    virtual void blit(CommandId commands, TextureId from, std::uint32_t from_width, std::uint32_t from_height,
                      TextureId to, std::uint32_t to_width, std::uint32_t to_height, bool linear) = 0;
    // The same onto a mip level of the destination (its region from (0, 0)).
    virtual void blit_to_level(CommandId commands, TextureId from, std::uint32_t from_width, std::uint32_t from_height,
                               TextureId to, std::uint32_t to_level, std::uint32_t to_width, std::uint32_t to_height,
                               bool linear) = 0;
};

}  // namespace zelk::sdl_gpu
