/*
 * Checks arguments before they reach the GPU device and turns small indexes and settings into
 * enums and sampler descriptions. The checks compare against sizes held in records and panic on a
 * breach, so returning at all means the arguments passed. The shared flags decide how much
 * anisotropy the two sampler functions accept.
 */
#include <fmt/format.h>

#include "zelk/platform/ffi/sdl_gpu.hpp"

namespace zelk::sdl_gpu {
namespace {
DeviceFlags flags;

// count & (count - 1) clears the lowest set bit, so it is 0 for a single bit: 8 & 7 is 0, while 6
// & 5 is 4. That leaves 1, 2, 4 and 8.
bool power_of_two_below_16(std::uint32_t count) {
    return count != 0 && count < 16 && (count & (count - 1)) == 0;
}

[[noreturn]] void samples_refused(std::uint32_t count) {
    panic(fmt::format("{} samples a pixel: the GPU has 1, 2, 4 or 8", count));
}
}  // namespace

DeviceFlags& device_flags() {
    return flags;
}

Result<GpuDevice> create_device() {
    return Error::recoverable(std::string(no_gpu_device));
}

BlendFactor blend_factor(std::uint8_t index) {
    // The bound is SourceAlphaSaturate, so an enumerator added after it would be refused until the
    // bound moves too.
    if (index > static_cast<std::uint8_t>(BlendFactor::SourceAlphaSaturate)) {
        panic(fmt::format("a blend factor {} past the table", index));
    }
    return static_cast<BlendFactor>(index);
}

CompareOp compare_op(std::uint8_t index) {
    if (index > static_cast<std::uint8_t>(CompareOp::Always))
        panic(fmt::format("a depth compare {} past the table", index));
    return static_cast<CompareOp>(index);
}

// Gives the power of two: 1 becomes 0 and 8 becomes 3. Refusing other counts first keeps the loop
// short and its answer exact.
std::uint32_t sample_count_code(std::uint32_t count) {
    if (!power_of_two_below_16(count)) samples_refused(count);
    std::uint32_t code = 0;
    while ((1u << code) < count) ++code;
    return code;
}

// A count of 1 is refused because this is for multisampled targets. A count of 3 can pass the
// range test and is caught by the last one.
void check_target_samples(std::uint32_t count, std::uint32_t highest, bool sampled) {
    if (count < 2 || count > highest)
        panic(fmt::format("a texture of {} samples on a device that takes {}", count, highest));
    if (sampled) panic("a multisampled texture is a target, not read by a shader");
    if (!power_of_two_below_16(count)) samples_refused(count);
}

// An anisotropy of 0 or 1 means none, and without linear filtering the value is checked but not
// used. Linear with 8 turns anisotropy on, blends between mipmap levels and sets the maximum to 8.
SamplerDescription sampler_description(bool linear, bool clamp, bool mipmaps, std::uint32_t anisotropy) {
    std::uint32_t highest = flags.anisotropy.load() ? 16 : 1;
    if (anisotropy > highest)
        panic(fmt::format("an anisotropy of {} on a device that takes {}", anisotropy, highest));
    SamplerDescription d;
    if (linear) {
        d.min = d.mag = Filter::Linear;
        d.anisotropy = anisotropy >= 2;
        d.mipmap = d.anisotropy ? Filter::Linear : Filter::Nearest;
    }
    d.address = clamp ? AddressMode::ClampToEdge : AddressMode::Repeat;
    // A limit of 0 keeps sampling on the first level, while 1000 lies beyond any real mipmap
    // chain.
    d.max_lod = mipmaps ? 1000.0f : 0.0f;
    d.max_anisotropy = d.anisotropy ? static_cast<float>(anisotropy) : 1.0f;
    return d;
}

// The index holds the settings as bits: 1 for linear, 2 for clamp, 4 for mipmaps. Slot 5 is
// linear, repeating and mipmapped.
std::array<SamplerDescription, 8> sampler_set(std::uint32_t anisotropy) {
    std::uint32_t highest = flags.anisotropy.load() ? 16 : 1;
    if (anisotropy > highest)
        panic(fmt::format("an anisotropy of {} on a device that takes {}", anisotropy, highest));
    std::array<SamplerDescription, 8> set;
    for (unsigned i = 0; i < set.size(); ++i) {
        // These two slots are plain default descriptions that differ in their address mode alone.
        if (i == 0 || i == 2) {
            set[i] = SamplerDescription{};
            set[i].address = i == 2 ? AddressMode::ClampToEdge : AddressMode::Repeat;
        } else {
            set[i] = sampler_description(i & 1u, i & 2u, i & 4u, anisotropy);
        }
    }
    return set;
}

void check_piece(const TransferBufferRecord& buffer, std::uint64_t offset, std::uint64_t length) {
    std::uint64_t end = offset + length;
    // A sum that wraps ends up below offset, which the first test catches. Ending exactly at the
    // size passes: 32 bytes at 96 fit a buffer of 128.
    if (end < offset || end > buffer.size) panic("past the transfer buffer");
}

void check_picture(const TransferBufferRecord& buffer, std::uint64_t offset, std::uint32_t width,
                   std::uint32_t height) {
    check_piece(buffer, offset, std::uint64_t{width} * height * 4);
}

void check_region(const TextureRecord& texture, std::uint32_t level, std::uint32_t x, std::uint32_t y,
                  std::uint32_t width, std::uint32_t height) {
    // A record with 0 levels counts as having one.
    std::uint32_t levels = std::max(texture.levels, 1u);
    if (level >= levels) panic(fmt::format("mipmap level {} of a texture of {} levels", level, levels));
    // Sides halve at each level but stop at 1, so level 5 of a 64 x 16 texture is 2 x 1.
    std::uint32_t level_width = std::max(texture.width >> level, 1u);
    std::uint32_t level_height = std::max(texture.height >> level, 1u);
    if (std::uint64_t{x} + width > level_width || std::uint64_t{y} + height > level_height) {
        panic(fmt::format(
            "the GPU was asked to go past a texture: a {} x {} region at ({}, {}) is not inside a {} x {} "
            "texture",
            width, height, x, y, level_width, level_height));
    }
}

void check_buffers(std::uint64_t bytes, const TransferBufferRecord& transfer,
                   const VertexBufferRecord& vertices) {
    if (bytes > transfer.size || bytes > vertices.size) panic("past the buffers");
}

// Counts a full stride for the last vertex as well: 6 vertices of 20 bytes need 120. The product
// is taken in 64 bits so that it does not wrap.
void check_draw(const PassRecord& pass, std::uint32_t vertices) {
    if (std::uint64_t{pass.stride} * vertices > pass.vertex_bytes) {
        panic(fmt::format("a draw of {} vertices from {} past the {} bytes of the vertex buffer", vertices, 0,
                          pass.vertex_bytes));
    }
}

// A resolve merges the samples of a pixel into the same pixel of the target, so the sizes must
// match.
void check_resolve_size(const TextureRecord& multisampled, const TextureRecord& resolved) {
    if (multisampled.width != resolved.width || multisampled.height != resolved.height) {
        panic("a multisampled colour resolved into a texture of another size");
    }
}

}  // namespace zelk::sdl_gpu
