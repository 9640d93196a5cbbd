// A GPU device for the tests: it keeps every object's bytes and copies them for real at submit
// (uploads, downloads, blits; draws are recorded, not rasterised), refuses what an SDL GPU device
// refuses by stopping the test with "the GPU device refuses: ..." (a copy inside a render pass, a
// draw outside one or with no pipeline, a copy past a texture or buffer, a map over a map or an
// unmap without one, a sampled multisampled texture, a uniform push of the wrong size, a pipeline
// of another sample count than its pass) and fails on request at create, map, acquire and submit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "zelk/platform/ffi/sdl_gpu_device.hpp"

namespace zelk::test {

// Objects live in maps keyed by id, and a call first checks its ids against them. Work goes
// through a command buffer: acquire, passes or blits, then submit, which runs the queued steps
// before it returns. Texture contents, the log and the draws therefore show a command buffer's
// work only after its submit.
class RecordingGpu : public sdl_gpu::Device {
  public:
    // Create covers textures, both kinds of buffer, samplers, shaders and pipelines alike, so a
    // countdown on it runs across all of them.
    enum class Fail : std::uint8_t { Create, Map, Acquire, Submit };

    struct Texture {
        sdl_gpu::TextureDesc desc;
        // One tightly packed block for each level, with sides halved per level and kept at 1 or
        // more: level 1 of a 5 x 3 texture is 2 x 1 texels, 8 bytes. The sample count adds no
        // bytes.
        std::vector<std::vector<std::uint8_t>> levels;  // 4 bytes a texel
    };
    // The counts and sizes are copied from the two shaders when the pipeline is made, so draws can
    // still be checked after the shaders are released.
    struct Pipeline {
        sdl_gpu::PipelineDesc desc;
        std::uint32_t vertex_uniforms = 0, fragment_uniforms = 0;
        std::uint32_t vertex_uniform_bytes = 0, fragment_uniform_bytes = 0;
        std::uint32_t fragment_samplers = 0;
    };
    // A draw as the device saw it.
    struct Draw {
        sdl_gpu::PipelineId pipeline;
        std::uint32_t vertices = 0, first = 0;
        sdl_gpu::TextureId target;
        sdl_gpu::Rect viewport, scissor;
        // In slot order from 0, one for each sampler the fragment shader declares.
        std::vector<sdl_gpu::TextureSampler> samplers;
        // The bytes of slot 0 as they stood at the draw call, empty for a stage that declares no
        // uniform block.
        std::vector<std::uint8_t> vertex_uniform, fragment_uniform;
    };

    explicit RecordingGpu(sdl_gpu::DeviceLimits limits = {true, false, 8}) : limits_(limits) {}

    sdl_gpu::DeviceLimits limits() const override { return limits_; }
    std::string error_text() const override { return error_; }

    // A create call that fails on request gives back a null id, and error_text then holds the
    // requested text.
    sdl_gpu::TextureId create_texture(const sdl_gpu::TextureDesc& desc) override;
    sdl_gpu::BufferId create_vertex_buffer(std::uint32_t bytes) override;
    sdl_gpu::TransferId create_transfer_buffer(bool upload, std::uint32_t bytes) override;
    sdl_gpu::SamplerId create_sampler(const sdl_gpu::SamplerDescription& desc) override;
    sdl_gpu::ShaderId create_shader(const sdl_gpu::ShaderDesc& desc) override;
    sdl_gpu::PipelineId create_pipeline(sdl_gpu::ShaderId vertex, sdl_gpu::ShaderId fragment,
                                        const sdl_gpu::PipelineDesc& desc) override;
    void release(sdl_gpu::TextureId id) override;
    void release(sdl_gpu::BufferId id) override;
    void release(sdl_gpu::TransferId id) override;
    void release(sdl_gpu::SamplerId id) override;
    void release(sdl_gpu::ShaderId id) override;
    void release(sdl_gpu::PipelineId id) override;

    std::span<std::uint8_t> map(sdl_gpu::TransferId buffer, bool cycle) override;
    void unmap(sdl_gpu::TransferId buffer) override;

    sdl_gpu::CommandId acquire_command_buffer() override;
    bool submit(sdl_gpu::CommandId commands) override;
    // Submit has already run all the work when it returns, so there is nothing left to wait for.
    bool submit_and_wait(sdl_gpu::CommandId commands) override { return submit(commands); }
    void cancel(sdl_gpu::CommandId commands) override;

    sdl_gpu::CopyPassId begin_copy_pass(sdl_gpu::CommandId commands) override;
    void upload_to_texture(sdl_gpu::CopyPassId pass, sdl_gpu::TransferId from, std::uint32_t offset,
                           sdl_gpu::TextureId to, const sdl_gpu::Region& region, bool cycle) override;
    void upload_to_buffer(sdl_gpu::CopyPassId pass, sdl_gpu::TransferId from, std::uint32_t offset,
                          sdl_gpu::BufferId to, std::uint32_t bytes, bool cycle) override;
    void download_from_texture(sdl_gpu::CopyPassId pass, sdl_gpu::TextureId from, const sdl_gpu::Region& region,
                               sdl_gpu::TransferId to, std::uint32_t offset) override;
    void end_copy_pass(sdl_gpu::CopyPassId pass) override;

    sdl_gpu::RenderPassId begin_render_pass(sdl_gpu::CommandId commands, const sdl_gpu::PassTargets& targets) override;
    void bind_pipeline(sdl_gpu::RenderPassId pass, sdl_gpu::PipelineId pipeline) override;
    void set_viewport(sdl_gpu::RenderPassId pass, const sdl_gpu::Rect& viewport) override;
    void set_scissor(sdl_gpu::RenderPassId pass, const sdl_gpu::Rect& scissor) override;
    void bind_vertex_buffer(sdl_gpu::RenderPassId pass, sdl_gpu::BufferId buffer, std::uint32_t offset) override;
    void bind_fragment_samplers(sdl_gpu::RenderPassId pass, std::uint32_t first_slot,
                                std::span<const sdl_gpu::TextureSampler> bindings) override;
    void draw(sdl_gpu::RenderPassId pass, std::uint32_t vertices, std::uint32_t first) override;
    void end_render_pass(sdl_gpu::RenderPassId pass) override;
    void push_vertex_uniform(sdl_gpu::CommandId commands, std::uint32_t slot,
                             std::span<const std::uint8_t> data) override;
    void push_fragment_uniform(sdl_gpu::CommandId commands, std::uint32_t slot,
                               std::span<const std::uint8_t> data) override;
    void blit(sdl_gpu::CommandId commands, sdl_gpu::TextureId from, std::uint32_t from_width,
              std::uint32_t from_height, sdl_gpu::TextureId to, std::uint32_t to_width, std::uint32_t to_height,
              bool linear) override;
    void blit_to_level(sdl_gpu::CommandId commands, sdl_gpu::TextureId from, std::uint32_t from_width,
                       std::uint32_t from_height, sdl_gpu::TextureId to, std::uint32_t to_level, std::uint32_t to_width,
                       std::uint32_t to_height, bool linear) override;

    // The next `after` calls of the kind succeed, the one after fails with the text.
    void fail(Fail kind, std::uint32_t after = 0, std::string text = "the device failed on request");
    // What submitted work did, in order ("copy", "pass 64 x 48", "blit 32 x 24 -> 64 x 48 linear", ...).
    const std::vector<std::string>& log() const { return log_; }
    const std::vector<Draw>& draws() const { return draws_; }
    // Objects, creation counts and requested failures stay as they are.
    void clear_log() {
        log_.clear();
        draws_.clear();
    }
    // The reference holds until that texture is released, since adding others to the map does not
    // move it.
    const Texture& texture(sdl_gpu::TextureId id) const;
    bool alive(sdl_gpu::TextureId id) const { return textures_.count(id.value) != 0; }
    std::size_t textures_alive() const { return textures_.size(); }
    // Counts successful creations, and a release does not lower it.
    std::size_t pipelines_made() const { return pipelines_made_; }
    // An unknown or released id throws std::out_of_range here, where texture() refuses it.
    const std::vector<std::uint8_t>& buffer_bytes(sdl_gpu::BufferId id) const { return buffers_.at(id.value); }
    std::size_t samplers_made() const { return samplers_made_; }
    const sdl_gpu::SamplerDescription& sampler(sdl_gpu::SamplerId id) const { return samplers_.at(id.value); }

  private:
    struct Transfer {
        bool upload = true;
        bool mapped = false;
        std::vector<std::uint8_t> bytes;
    };
    struct Shader {
        sdl_gpu::ShaderDesc desc;
        std::uint32_t uniform_bytes = 0;
    };
    // State of one open pass of either kind. It is dropped at the pass's end, so bindings,
    // viewport and scissor do not carry over to the next pass.
    struct Pass {
        sdl_gpu::CommandId commands;
        bool render = false;
        sdl_gpu::PassTargets targets{};
        // Taken from the colour target, and a bound pipeline must have the same count.
        std::uint32_t samples = 1;
        sdl_gpu::PipelineId pipeline{};
        sdl_gpu::Rect viewport{}, scissor{};
        bool vertex_buffer = false;
        std::map<std::uint32_t, sdl_gpu::TextureSampler> samplers{};
    };
    // Misuse is mostly checked while recording, and the effects wait in work, in call order, until
    // submit.
    struct Commands {
        std::vector<std::function<void()>> work;
        // Keyed by slot and kept with the command buffer rather than the pass, so a pushed uniform
        // serves later passes too until it is replaced.
        std::map<std::uint32_t, std::vector<std::uint8_t>> vertex_uniforms, fragment_uniforms;
        // The id of the pass now open, or 0 for none. While it is set, another pass, a blit or a
        // submit is refused.
        std::uint64_t open_pass = 0;
    };

    template <typename Map, typename Key>
    void forget(Map& objects, Key id, const char* what);
    // Asking also counts the call, so a method must ask exactly once for each call it stands for.
    bool failing(Fail kind);
    Commands& commands_of(sdl_gpu::CommandId id);
    Pass& render_pass(sdl_gpu::RenderPassId id, const char* what);
    Pass& copy_pass(sdl_gpu::CopyPassId id, const char* what);
    Transfer& transfer(sdl_gpu::TransferId id, const char* what);
    Texture& texture_of(sdl_gpu::TextureId id, const char* what);
    void check_region(const Texture& t, const sdl_gpu::Region& region, const char* what) const;

    sdl_gpu::DeviceLimits limits_;
    // Keeps the text of the latest requested failure, and a later success does not clear it.
    std::string error_;
    // One counter serves all kinds of object, so an id of one kind is not found among another
    // kind's. It starts at 1 because 0 means no object.
    std::uint64_t next_ = 1;
    // For each kind, how many calls may still succeed and the error text for the one after them.
    std::map<Fail, std::pair<std::uint32_t, std::string>> failures_;
    std::map<std::uint64_t, Texture> textures_;
    std::map<std::uint64_t, std::vector<std::uint8_t>> buffers_;
    std::map<std::uint64_t, Transfer> transfers_;
    std::map<std::uint64_t, sdl_gpu::SamplerDescription> samplers_;
    std::map<std::uint64_t, Shader> shaders_;
    std::map<std::uint64_t, Pipeline> pipelines_;
    // An entry lives from acquire until submit or cancel, whether or not the submit succeeds.
    std::map<std::uint64_t, Commands> commands_;
    std::map<std::uint64_t, Pass> passes_;
    std::vector<std::string> log_;
    std::vector<Draw> draws_;
    std::size_t pipelines_made_ = 0, samplers_made_ = 0;
};

}  // namespace zelk::test
