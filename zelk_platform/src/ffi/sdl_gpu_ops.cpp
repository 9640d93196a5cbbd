/*
 * Makes GPU objects and moves data between them through a Device, checking sizes first. Created
 * textures and buffers come back as records pairing an id with its size, and later uploads and
 * blits are checked against those records, so a record must match its object. Failed creation or
 * mapping returns a recoverable error, while a pass that cannot begin or a range past its object
 * panics. An upload fills a transfer buffer, begins a copy pass on a command buffer and then
 * copies; ending the pass and submitting are left to the caller.
 */
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"

#include <fmt/format.h>

#include <cstring>

namespace zelk::sdl_gpu {
namespace {

[[noreturn]] void pass_refused(const Device& device) {
    panic(fmt::format(" a GPU pass SDL could not begin: {}", device.error_text()));
}

// The device takes 32-bit offsets and sizes, and a plain cast would quietly drop the high bits and
// point at another place.
std::uint32_t narrow(std::uint64_t value) {
    if (value > 0xFFFFFFFFu) panic("past the transfer buffer");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// Takes the device's error text at the time of the call, so call it before another device
// operation.
Error device_error(const Device& device) {
    return Error::recoverable(device.error_text());
}

Result<TextureRecord> create_texture(Device& device, PixelKind kind, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t levels, std::uint8_t usage) {
    // A level count of 0 is raised to 1 here and in the record, so check_region sees what was
    // really made.
    const TextureId made = device.create_texture({kind, width, height, std::max(levels, 1u), 1, usage});
    if (!made) return device_error(device);
    return TextureRecord{made, width, height, std::max(levels, 1u)};
}

Result<TextureRecord> create_multisample_texture(Device& device, bool depth, std::uint32_t width,
                                                 std::uint32_t height, std::uint8_t usage, std::uint32_t samples) {
    // Panics for a sample count the device does not take and for a usage that lets a shader sample
    // the texture, before anything is created.
    check_target_samples(samples, device.limits().samples, (usage & use_sampler) != 0);
    const TextureId made =
        device.create_texture({depth ? PixelKind::Depth32 : PixelKind::Bgra8, width, height, 1, samples, usage});
    if (!made) return device_error(device);
    return TextureRecord{made, width, height, 1};
}

Result<TransferBufferRecord> create_transfer_buffer(Device& device, std::uint32_t bytes) {
    // The flag is true for a buffer the program writes; download_picture passes false for one it
    // reads back.
    const TransferId made = device.create_transfer_buffer(true, bytes);
    if (!made) return device_error(device);
    return TransferBufferRecord{made, bytes};
}

Result<VertexBufferRecord> create_vertex_buffer(Device& device, std::uint32_t bytes) {
    const BufferId made = device.create_vertex_buffer(bytes);
    if (!made) return device_error(device);
    return VertexBufferRecord{made, bytes};
}

// The range helpers are called for their panics and their results are dropped. A source_colour of
// 255 skips the four blend factors, and a depth_write of 2 skips the depth compare, so those
// fields may then hold any value. The vertex stride is returned with the pipeline.
Result<MadePipeline> create_pipeline(Device& device, ShaderId vertex, ShaderId fragment, const PipelineDesc& desc) {
    (void)sample_count_code(desc.sample_count);
    if (desc.source_colour != 255) {
        (void)blend_factor(desc.source_colour);
        (void)blend_factor(desc.destination_colour);
        (void)blend_factor(desc.source_alpha);
        (void)blend_factor(desc.destination_alpha);
    }
    if (desc.depth_write != 2) (void)compare_op(desc.depth_compare);
    // The caller's description is const, so the depth clip change is made on a copy.
    PipelineDesc taken = desc;
    // Depth clipping only on a device made without depth clamping.
    if (device.limits().depth_clamp) taken.depth_clip = 0;
    const PipelineId made = device.create_pipeline(vertex, fragment, taken);
    if (!made) return device_error(device);
    return MadePipeline{made, desc.vertex_stride};
}

// Takes over both shaders: they are released whether or not the pipeline was made, so the caller
// must not use them again.
Result<MadePipeline> create_fullscreen_pipeline(Device& device, ShaderId vertex, ShaderId fragment,
                                                std::uint32_t samples) {
    PipelineDesc desc;
    desc.sample_count = samples;
    // A failure's error text is already inside the result, so the releases below cannot change it.
    auto made = create_pipeline(device, vertex, fragment, desc);
    device.release(vertex);
    device.release(fragment);
    return made;
}

// Too high an anisotropy panics in sampler_description; a failure in the device is returned as an
// error.
Result<SamplerId> make_sampler(Device& device, bool linear, bool clamp, bool mipmaps, std::uint32_t anisotropy) {
    const SamplerId made = device.create_sampler(sampler_description(linear, clamp, mipmaps, anisotropy));
    if (!made) return device_error(device);
    return made;
}

Status write_transfer_buffer(Device& device, const TransferBufferRecord& buffer, std::uint64_t offset,
                             std::span<const std::uint8_t> bytes, bool cycle) {
    check_piece(buffer, offset, bytes.size());
    const std::span<std::uint8_t> mapped = device.map(buffer.buffer, cycle);
    // An empty mapping is a failure unless the buffer itself has no bytes.
    if (mapped.empty() && buffer.size != 0) return device_error(device);
    // An empty span may hold a null pointer, which memcpy must not be given even for 0 bytes.
    if (!bytes.empty()) std::memcpy(mapped.data() + offset, bytes.data(), bytes.size());
    device.unmap(buffer.buffer);
    return ok();
}

// Writes several pieces under a single mapping. Where runs overlap, the later one wins.
Status write_transfer_runs(Device& device, const TransferBufferRecord& buffer,
                           std::span<const std::pair<std::uint64_t, std::span<const std::uint8_t>>> runs) {
    // Every run is checked before mapping, so a bad one panics before a byte has been written.
    for (const auto& [offset, bytes] : runs) check_piece(buffer, offset, bytes.size());
    const std::span<std::uint8_t> mapped = device.map(buffer.buffer, true);
    if (mapped.empty() && buffer.size != 0) return device_error(device);
    for (const auto& [offset, bytes] : runs)
        if (!bytes.empty()) std::memcpy(mapped.data() + offset, bytes.data(), bytes.size());
    device.unmap(buffer.buffer);
    return ok();
}

// Gives back a valid pass or panics, so callers need not test the result. The caller ends the
// pass.
CopyPassId begin_copy_pass(Device& device, CommandId commands) {
    const CopyPassId pass = device.begin_copy_pass(commands);
    if (!pass) pass_refused(device);
    return pass;
}

RenderPassId begin_target_pass(Device& device, CommandId commands, TextureId colour, TextureId depth,
                               bool clear_depth) {
    const RenderPassId pass = device.begin_render_pass(commands, {colour, true, {}, depth, clear_depth});
    if (!pass) pass_refused(device);
    return pass;
}

// Differs from begin_target_pass in having no depth texture and in passing false after the colour.
RenderPassId begin_colour_pass(Device& device, CommandId commands, TextureId colour) {
    const RenderPassId pass = device.begin_render_pass(commands, {colour, false, {}, {}, false});
    if (!pass) pass_refused(device);
    return pass;
}

void upload_to_texture(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                       const TextureRecord& to, std::uint32_t width, std::uint32_t height) {
    upload_level(device, pass, from, offset, to, 0, width, height);
}

// The source bytes are checked first and then the target area, which starts at the level's corner
// but need not fill it. The last argument is true for level 0 alone.
void upload_level(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                  const TextureRecord& to, std::uint32_t level, std::uint32_t width, std::uint32_t height) {
    check_picture(from, offset, width, height);
    check_region(to, level, 0, 0, width, height);
    device.upload_to_texture(pass, from.buffer, narrow(offset), to.texture, {level, 0, 0, width, height}, level == 0);
}

void upload_region(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                   const TextureRecord& to, const Region& region) {
    check_picture(from, offset, region.width, region.height);
    check_region(to, region.level, region.x, region.y, region.width, region.height);
    device.upload_to_texture(pass, from.buffer, narrow(offset), to.texture, region, false);
}

// Replaces full-width rows of level 0, so the source must hold whole rows: 4 rows of a texture 32
// wide take 32 * 4 * 4 = 512 bytes from the offset.
void upload_rows(Device& device, CopyPassId pass, const TransferBufferRecord& from, std::uint64_t offset,
                 const TextureRecord& to, std::uint32_t first_row, std::uint32_t rows) {
    upload_region(device, pass, from, offset, to, {0, 0, first_row, to.width, rows});
}

// Copies from the start of one buffer to the start of the other. The check comes before the cast,
// since it bounds the byte count by both records.
void upload_to_buffer(Device& device, CopyPassId pass, const TransferBufferRecord& from,
                      const VertexBufferRecord& to, std::uint64_t bytes) {
    check_buffers(bytes, from, to);
    device.upload_to_buffer(pass, from.buffer, 0, to.buffer, static_cast<std::uint32_t>(bytes), true);
}

// Both areas start at the corner of level 0 and may differ in size, in which case the picture is
// scaled.
void blit_texture(Device& device, CommandId commands, const TextureRecord& from, std::uint32_t from_width,
                  std::uint32_t from_height, const TextureRecord& to, std::uint32_t to_width, std::uint32_t to_height,
                  bool linear) {
    check_region(from, 0, 0, 0, from_width, from_height);
    check_region(to, 0, 0, 0, to_width, to_height);
    device.blit(commands, from.texture, from_width, from_height, to.texture, to_width, to_height, linear);
}

// Fills the whole target level, with its size worked out as in check_region: level 2 of a 100 x 60
// texture is 25 x 15.
void blit_to_level(Device& device, CommandId commands, const TextureRecord& from, std::uint32_t from_width,
                   std::uint32_t from_height, const TextureRecord& to, std::uint32_t level, bool linear) {
    const std::uint32_t width = std::max(to.width >> level, 1u), height = std::max(to.height >> level, 1u);
    check_region(from, 0, 0, 0, from_width, from_height);
    check_region(to, level, 0, 0, width, height);
    device.blit_to_level(commands, from.texture, from_width, from_height, to.texture, level, width, height, linear);
}

// Copies level 0 into a temporary buffer and waits for the GPU, so the calling thread blocks. The
// result has 4 bytes a pixel, in the texture's own channel order.
Result<std::vector<std::uint8_t>> download_picture(Device& device, const TextureRecord& colour) {
    const std::uint64_t bytes = std::uint64_t{colour.width} * colour.height * 4;
    const TransferId buffer = device.create_transfer_buffer(false, narrow(bytes));
    if (!buffer) return device_error(device);
    const CommandId commands = device.acquire_command_buffer();
    if (!commands) {
        // The error is taken before the release, which could otherwise replace the device's text.
        Error e = device_error(device);
        device.release(buffer);
        return e;
    }
    const CopyPassId pass = begin_copy_pass(device, commands);
    device.download_from_texture(pass, colour.texture, {0, 0, 0, colour.width, colour.height}, buffer, 0);
    device.end_copy_pass(pass);
    Result<std::vector<std::uint8_t>> result = std::vector<std::uint8_t>(bytes, 0);
    // The bytes are there once the GPU has finished, so mapping has to come after this wait.
    if (!device.submit_and_wait(commands)) {
        result = device_error(device);
    } else {
        const std::span<std::uint8_t> mapped = device.map(buffer, false);
        // A mapping shorter than the picture, an empty one included, counts as a failure, so the
        // copy cannot read past it.
        if (mapped.size() < bytes) {
            result = device_error(device);
        } else {
            std::memcpy(result->data(), mapped.data(), bytes);
            device.unmap(buffer);
        }
    }
    // Reached after success and after a failed submit or mapping, so the temporary buffer is
    // released in each case.
    device.release(buffer);
    return result;
}

}  // namespace zelk::sdl_gpu
