// The program's guarded layer over a GPU device: its compact descriptions of textures,
// buffers, samplers and pipelines, and the checks that measure every size, region and offset
// before a device call. SDL2 has no GPU device API, so creating the device reports it
// unavailable and the renderer choice falls back as on a machine without one; the checks stand
// on their own and panic with the text of the broken limit.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::sdl_gpu {

// A device object's number; 0 is none.
template <typename Tag>
struct Id {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(Id, Id) = default;
};
using TextureId = Id<struct TextureTag>;
using BufferId = Id<struct BufferTag>;
using TransferId = Id<struct TransferTag>;
using SamplerId = Id<struct SamplerTag>;
using ShaderId = Id<struct ShaderTag>;
using PipelineId = Id<struct PipelineTag>;
using CommandId = Id<struct CommandTag>;
using CopyPassId = Id<struct CopyPassTag>;
using RenderPassId = Id<struct RenderPassTag>;

// The device's texture formats, one byte each.
enum class PixelKind : std::uint8_t { Bgra8 = 0, Depth32 = 1, R8 = 2, Rg8 = 3 };

struct TextureRecord {
    TextureId texture;
    std::uint32_t width = 0, height = 0, levels = 1;
};
struct TransferBufferRecord {
    TransferId buffer;
    std::uint32_t size = 0;
};
struct VertexBufferRecord {
    BufferId buffer;
    std::uint32_t size = 0;
};
struct PassRecord {
    RenderPassId pass;
    std::uint32_t stride = 0;        // of the pipeline last bound
    std::uint32_t vertex_bytes = 0;  // of the vertex buffer last bound
};

// Written once when the device is made, read afterwards.
struct DeviceFlags {
    std::atomic<bool> anisotropy{false};
    std::atomic<bool> depth_clamp{false};
};
DeviceFlags& device_flags();

class Device;
struct GpuDevice {
    std::shared_ptr<Device> device;
};
inline constexpr std::string_view no_gpu_device = "no GPU device: SDL2 offers no GPU device API";
// Always the refusal no_gpu_device (a Recoverable error): the renderer start falls back.
Result<GpuDevice> create_device();

// Attribute formats: 0 two floats, 1 four floats, 2 four unsigned bytes normalized.
struct AttributeRecord {
    std::uint32_t location = 0;
    std::uint32_t offset = 0;
    std::uint8_t format = 0;
};

struct PipelineDesc {
    std::uint32_t vertex_stride = 0;
    std::vector<AttributeRecord> attributes;
    std::uint32_t sample_count = 1;
    std::uint8_t source_colour = 255;  // 255: blending off
    std::uint8_t destination_colour = 0;
    std::uint8_t source_alpha = 0;
    std::uint8_t destination_alpha = 0;
    std::uint8_t colour_kind = 0;
    std::uint8_t depth_write = 2;  // 2: no depth target
    std::uint8_t depth_kind = 1;
    std::uint8_t depth_compare = 0;
    std::uint8_t front_face = 0;
    std::uint8_t depth_clip = 0;
    std::uint8_t cull_mode = 0;
    std::uint8_t colour_writes = 1;
};

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SourceColour,
    OneMinusSourceColour,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    DestinationColour,
    OneMinusDestinationColour,
    SourceAlphaSaturate
};
// The blend factor index (the Direct3D order less one); past the table panics.
BlendFactor blend_factor(std::uint8_t index);

enum class CompareOp : std::uint8_t {
    Never,
    Less,
    Equal,
    LessOrEqual,
    Greater,
    NotEqual,
    GreaterOrEqual,
    Always
};
// The depth compare code (the Direct3D compare value less one) is the operation: 0 never .. 7
// always, in SDL's order counted from its first operation; 8 and above panic.
CompareOp compare_op(std::uint8_t index);

// A power of two below 16 gives its log2; anything else panics
// "{count} samples a pixel: the GPU has 1, 2, 4 or 8".
std::uint32_t sample_count_code(std::uint32_t count);
// A multisampled target: at least 2 and at most the highest, never sampled, a power of two.
void check_target_samples(std::uint32_t count, std::uint32_t highest, bool sampled);

enum class Filter : std::uint8_t { Nearest, Linear };
enum class AddressMode : std::uint8_t { Repeat, ClampToEdge };
struct SamplerDescription {
    Filter min = Filter::Nearest, mag = Filter::Nearest, mipmap = Filter::Nearest;
    AddressMode address = AddressMode::Repeat;  // all three
    float lod_bias = 0, min_lod = 0, max_lod = 0;
    bool anisotropy = false;
    float max_anisotropy = 1.0f;
};
// The highest anisotropy is 16 on a device with anisotropy, else 1; a greater one panics
// "an anisotropy of {a} on a device that takes {highest}".
SamplerDescription sampler_description(bool linear, bool clamp, bool mipmaps, std::uint32_t anisotropy);
// The backend's eight samplers, numbered by bit 0 linear, bit 1 clamp, bit 2 mipmaps.
std::array<SamplerDescription, 8> sampler_set(std::uint32_t anisotropy);

// "past the transfer buffer" unless offset + length lies inside the buffer.
void check_piece(const TransferBufferRecord& buffer, std::uint64_t offset, std::uint64_t length);
// A width x height x 4 picture from the offset must fit the transfer buffer.
void check_picture(const TransferBufferRecord& buffer, std::uint64_t offset, std::uint32_t width,
                   std::uint32_t height);
// The level must exist and the region lie inside the level's size.
void check_region(const TextureRecord& texture, std::uint32_t level, std::uint32_t x, std::uint32_t y,
                  std::uint32_t width, std::uint32_t height);
// n bytes must fit both buffers: "past the buffers".
void check_buffers(std::uint64_t bytes, const TransferBufferRecord& transfer,
                   const VertexBufferRecord& vertices);
// A draw of n vertices from 0 must stay inside the vertex buffer last bound.
void check_draw(const PassRecord& pass, std::uint32_t vertices);
void check_resolve_size(const TextureRecord& multisampled, const TextureRecord& resolved);

}  // namespace zelk::sdl_gpu
