/*
 * Carries out the recording device in two stages. While commands are recorded, a call looks up its
 * ids, stops the test on misuse and queues a closure on its command buffer. Submit then takes the
 * queue and runs the closures in order, which changes texture and buffer bytes and fills the log
 * and the draw list. The closures hold ids rather than references and look the objects up again,
 * because an object may be released between the two stages. Requested failures are counted down by
 * failing, which the create, map, acquire and submit calls consult.
 */
#include "zelk/test/recording_gpu.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk/base/error.hpp"
#include "zelk/platform/render/gpu_shaders.hpp"

namespace zelk::test {
namespace {

using namespace sdl_gpu;

// Because it does not return, the lookups below can use the found iterator right after their
// check.
[[noreturn]] void refuse(const std::string& why) {
    panic("the GPU device refuses: " + why);
}

// A side does not shrink below one texel: a width of 5 gives 2 at level 1, 1 at level 2 and still
// 1 at level 3.
std::uint32_t level_size(std::uint32_t size, std::uint32_t level) {
    return std::max(size >> level, 1u);
}

}  // namespace

// With a failure set after 2 calls, the first two calls lower the count to 1 and 0 and succeed,
// the third fails and removes the entry, and the fourth succeeds again.
bool RecordingGpu::failing(Fail kind) {
    auto found = failures_.find(kind);
    if (found == failures_.end()) return false;
    if (found->second.first > 0) {
        --found->second.first;
        return false;
    }
    error_ = found->second.second;
    failures_.erase(found);
    return true;
}

// A second request for the same kind replaces the first, its remaining count included.
void RecordingGpu::fail(Fail kind, std::uint32_t after, std::string text) {
    failures_[kind] = {after, std::move(text)};
}

RecordingGpu::Commands& RecordingGpu::commands_of(CommandId id) {
    auto found = commands_.find(id.value);
    // Submit and cancel remove the entry, so recording into a command buffer after either one ends
    // here.
    if (found == commands_.end()) refuse("a command buffer that is not open");
    return found->second;
}

// Both kinds of pass share one map, so finding the id is not enough: the render flag tells them
// apart. The text in what names the refused action in the message.
RecordingGpu::Pass& RecordingGpu::render_pass(RenderPassId id, const char* what) {
    auto found = passes_.find(id.value);
    if (found == passes_.end() || !found->second.render) refuse(fmt::format("{} outside a render pass", what));
    return found->second;
}

RecordingGpu::Pass& RecordingGpu::copy_pass(CopyPassId id, const char* what) {
    auto found = passes_.find(id.value);
    if (found == passes_.end() || found->second.render) refuse(fmt::format("{} outside a copy pass", what));
    return found->second;
}

RecordingGpu::Transfer& RecordingGpu::transfer(TransferId id, const char* what) {
    auto found = transfers_.find(id.value);
    if (found == transfers_.end()) refuse(fmt::format("{} of a transfer buffer that does not exist", what));
    return found->second;
}

// Queued steps call this too, so a texture released after recording but before submit is refused
// when its step runs.
RecordingGpu::Texture& RecordingGpu::texture_of(TextureId id, const char* what) {
    auto found = textures_.find(id.value);
    if (found == textures_.end()) refuse(fmt::format("{} of a texture that does not exist", what));
    return found->second;
}

const RecordingGpu::Texture& RecordingGpu::texture(TextureId id) const {
    auto found = textures_.find(id.value);
    if (found == textures_.end()) refuse("no such texture");
    return found->second;
}

void RecordingGpu::check_region(const Texture& t, const Region& r, const char* what) const {
    if (r.level >= t.desc.levels) refuse(fmt::format("{} to level {} of {}", what, r.level, t.desc.levels));
    const std::uint32_t w = level_size(t.desc.width, r.level), h = level_size(t.desc.height, r.level);
    // The sums are made in 64 bits, since x + width in 32 bits could wrap round to a small number
    // and pass. A region that ends exactly on the level's edge is allowed.
    if (std::uint64_t{r.x} + r.width > w || std::uint64_t{r.y} + r.height > h)
        refuse(fmt::format("{} of {} x {} at ({}, {}) past a {} x {} level", what, r.width, r.height, r.x, r.y, w, h));
}

TextureId RecordingGpu::create_texture(const TextureDesc& desc) {
    if (desc.samples > 1 && (desc.usage & use_sampler)) refuse("a multisampled texture a sampler reads");
    if (desc.width == 0 || desc.height == 0 || desc.levels == 0) refuse("a texture of no size");
    if (desc.samples > limits_.samples) refuse(fmt::format("a texture of {} samples", desc.samples));
    // Asked after the misuse checks, so a requested failure does not hide a wrong description.
    if (failing(Fail::Create)) return {};
    Texture t{desc, {}};
    // The levels start as zero bytes, with 4 bytes a texel whatever format the description names.
    for (std::uint32_t level = 0; level < desc.levels; ++level)
        t.levels.emplace_back(std::size_t{level_size(desc.width, level)} * level_size(desc.height, level) * 4, 0);
    const std::uint64_t id = next_++;
    textures_.emplace(id, std::move(t));
    return TextureId{id};
}

BufferId RecordingGpu::create_vertex_buffer(std::uint32_t bytes) {
    if (failing(Fail::Create)) return {};
    const std::uint64_t id = next_++;
    buffers_.emplace(id, std::vector<std::uint8_t>(bytes, 0));
    return BufferId{id};
}

// The buffer starts unmapped and zeroed. The upload flag is stored with it.
TransferId RecordingGpu::create_transfer_buffer(bool upload, std::uint32_t bytes) {
    if (failing(Fail::Create)) return {};
    const std::uint64_t id = next_++;
    transfers_.emplace(id, Transfer{upload, false, std::vector<std::uint8_t>(bytes, 0)});
    return TransferId{id};
}

SamplerId RecordingGpu::create_sampler(const SamplerDescription& desc) {
    if (failing(Fail::Create)) return {};
    const std::uint64_t id = next_++;
    samplers_.emplace(id, desc);
    // Reached only when the create succeeds, so a requested failure is not counted.
    ++samplers_made_;
    return SamplerId{id};
}

ShaderId RecordingGpu::create_shader(const ShaderDesc& desc) {
    // The code is matched to one of the program's own modules, whose declared stage and resources
    // the description must repeat.
    const render::gpu::ShaderModule* module = render::gpu::module_of(desc.code);
    if (!module) refuse("a shader that is none of the program's modules");
    if (module->stage != desc.stage || module->samplers != desc.samplers ||
        module->uniform_buffers != desc.uniform_buffers)
        refuse(fmt::format("the {} made with other resources than it declares", module->name));
    if (failing(Fail::Create)) return {};
    const std::uint64_t id = next_++;
    // The uniform block's size comes from the module, and draws later compare the pushed bytes
    // with it.
    shaders_.emplace(id, Shader{desc, module->uniform_bytes});
    return ShaderId{id};
}

PipelineId RecordingGpu::create_pipeline(ShaderId vertex, ShaderId fragment, const PipelineDesc& desc) {
    auto vs = shaders_.find(vertex.value), fs = shaders_.find(fragment.value);
    if (vs == shaders_.end() || fs == shaders_.end()) refuse("a pipeline of shaders that do not exist");
    if (vs->second.desc.stage != ShaderStage::Vertex || fs->second.desc.stage != ShaderStage::Fragment)
        refuse("a pipeline of shaders of the wrong stages");
    if (desc.sample_count != 1 && desc.sample_count != 2 && desc.sample_count != 4 && desc.sample_count != 8)
        refuse(fmt::format("a pipeline of {} samples", desc.sample_count));
    if (failing(Fail::Create)) return {};
    const std::uint64_t id = next_++;
    // The values follow the order of Pipeline's fields: uniform counts, then uniform sizes, each
    // vertex before fragment, then the fragment samplers. Reordering the struct would mix them up
    // without an error, as they share one type.
    pipelines_.emplace(id, Pipeline{desc, vs->second.desc.uniform_buffers, fs->second.desc.uniform_buffers,
                                    vs->second.uniform_bytes, fs->second.uniform_bytes, fs->second.desc.samplers});
    ++pipelines_made_;
    return PipelineId{id};
}

template <typename Map, typename Key>
void RecordingGpu::forget(Map& objects, Key id, const char* what) {
    // A null id is passed over, so what a failed create gave back can be released like any other.
    // For a real id, erasing nothing means it is already gone or was not made here.
    if (id && !objects.erase(id.value)) refuse(fmt::format("{} released twice", what));
}

// The bytes go at once, even if queued work still names the texture, so such work has to be
// submitted before the release.
void RecordingGpu::release(TextureId id) { forget(textures_, id, "a texture"); }
void RecordingGpu::release(BufferId id) { forget(buffers_, id, "a buffer"); }
void RecordingGpu::release(TransferId id) { forget(transfers_, id, "a transfer buffer"); }
void RecordingGpu::release(SamplerId id) { forget(samplers_, id, "a sampler"); }
void RecordingGpu::release(ShaderId id) { forget(shaders_, id, "a shader"); }
void RecordingGpu::release(PipelineId id) { forget(pipelines_, id, "a pipeline"); }

// The cycle flag changes nothing here: the same bytes come back with their earlier contents.
std::span<std::uint8_t> RecordingGpu::map(TransferId buffer, bool) {
    Transfer& t = transfer(buffer, "a map");
    if (t.mapped) refuse("a transfer buffer mapped while mapped");
    // An empty span reports the failure. The buffer stays unmapped, so the caller must not unmap
    // it.
    if (failing(Fail::Map)) return {};
    t.mapped = true;
    return t.bytes;
}

void RecordingGpu::unmap(TransferId buffer) {
    Transfer& t = transfer(buffer, "an unmap");
    if (!t.mapped) refuse("a transfer buffer unmapped without a map");
    // The span from map still points at the buffer's bytes, but uploads are accepted only from now
    // on.
    t.mapped = false;
}

CommandId RecordingGpu::acquire_command_buffer() {
    // A null id reports the failure, and no command buffer is left to cancel.
    if (failing(Fail::Acquire)) return {};
    const std::uint64_t id = next_++;
    commands_.emplace(id, Commands{});
    return CommandId{id};
}

bool RecordingGpu::submit(CommandId id) {
    Commands& c = commands_of(id);
    if (c.open_pass) refuse("a command buffer submitted with a pass open");
    if (failing(Fail::Submit)) {
        // A failed submit still uses up the command buffer: its work is dropped without running,
        // and a later cancel would be refused.
        commands_.erase(id.value);
        return false;
    }
    // The queue is moved out first because the erase below destroys the Commands that c refers to.
    std::vector<std::function<void()>> work = std::move(c.work);
    commands_.erase(id.value);
    for (auto& step : work) step();
    return true;
}

void RecordingGpu::cancel(CommandId id) {
    // Called only for its refusal of a command buffer that is not open.
    commands_of(id);
    // A pass may still be open here, unlike at submit, and its entry has to go as well. Erase
    // hands back the next iterator, which keeps the loop valid.
    for (auto it = passes_.begin(); it != passes_.end();)
        it = it->second.commands == id ? passes_.erase(it) : std::next(it);
    commands_.erase(id.value);
}

CopyPassId RecordingGpu::begin_copy_pass(CommandId id) {
    Commands& c = commands_of(id);
    if (c.open_pass) refuse("a copy pass begun inside another pass");
    const std::uint64_t pass = next_++;
    // The render flag keeps its default of false, which is what marks this as a copy pass.
    passes_.emplace(pass, Pass{id});
    c.open_pass = pass;
    // Logged from the queue, so the line appears in the order of the work, and not at all if the
    // command buffer is cancelled.
    c.work.push_back([this] { log_.push_back("copy"); });
    return CopyPassId{pass};
}

void RecordingGpu::upload_to_texture(CopyPassId pass, TransferId from, std::uint32_t offset, TextureId to,
                                     const Region& region, bool) {
    Pass& p = copy_pass(pass, "an upload");
    Transfer& t = transfer(from, "an upload");
    if (t.mapped) refuse("an upload from a mapped transfer buffer");
    const Texture& target = texture_of(to, "an upload");
    check_region(target, region, "an upload");
    // Rows lie close together in the transfer buffer, with no padding: a 3 x 2 region takes 24
    // bytes.
    const std::uint64_t bytes = std::uint64_t{region.width} * region.height * 4;
    if (offset + bytes > t.bytes.size()) refuse("an upload past its transfer buffer");
    // The bytes are taken while recording, so the transfer buffer may be mapped and refilled
    // before submit without changing this upload.
    std::vector<std::uint8_t> taken(t.bytes.begin() + offset, t.bytes.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
    commands_of(p.commands).work.push_back([this, to, region, taken = std::move(taken)] {
        Texture& target = texture_of(to, "an upload");
        const std::uint32_t w = level_size(target.desc.width, region.level);
        // Rows in the texture are a whole level apart, not a region apart. In a level 4 texels
        // wide, a region at (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
        auto& level = target.levels[region.level];
        for (std::uint32_t row = 0; row < region.height; ++row)
            std::memcpy(&level[(std::size_t{region.y + row} * w + region.x) * 4], &taken[std::size_t{row} * region.width * 4],
                        std::size_t{region.width} * 4);
    });
}

void RecordingGpu::upload_to_buffer(CopyPassId pass, TransferId from, std::uint32_t offset, BufferId to,
                                    std::uint32_t bytes, bool) {
    Pass& p = copy_pass(pass, "a buffer upload");
    Transfer& t = transfer(from, "a buffer upload");
    if (t.mapped) refuse("an upload from a mapped transfer buffer");
    auto target = buffers_.find(to.value);
    if (target == buffers_.end()) refuse("an upload to a buffer that does not exist");
    // The offset applies to the transfer buffer alone. The bytes land at the start of the target,
    // and any bytes beyond them keep their old values.
    if (std::uint64_t{offset} + bytes > t.bytes.size() || bytes > target->second.size())
        refuse("a buffer upload past its buffers");
    std::vector<std::uint8_t> taken(t.bytes.begin() + offset, t.bytes.begin() + offset + bytes);
    commands_of(p.commands).work.push_back([this, to, taken = std::move(taken)] {
        std::copy(taken.begin(), taken.end(), buffers_.at(to.value).begin());
    });
}

void RecordingGpu::download_from_texture(CopyPassId pass, TextureId from, const Region& region, TransferId to,
                                         std::uint32_t offset) {
    Pass& p = copy_pass(pass, "a download");
    // The region and the room in the transfer buffer are checked now, though the copy itself waits
    // for submit.
    check_region(texture_of(from, "a download"), region, "a download");
    if (offset + std::uint64_t{region.width} * region.height * 4 > transfer(to, "a download").bytes.size())
        refuse("a download past its transfer buffer");
    // The transfer buffer gets the texels at submit, so mapping it earlier shows its old bytes.
    commands_of(p.commands).work.push_back([this, from, region, to, offset] {
        const Texture& source = texture_of(from, "a download");
        Transfer& t = transfer(to, "a download");
        const std::uint32_t w = level_size(source.desc.width, region.level);
        for (std::uint32_t row = 0; row < region.height; ++row)
            std::memcpy(&t.bytes[offset + std::size_t{row} * region.width * 4],
                        &source.levels[region.level][(std::size_t{region.y + row} * w + region.x) * 4],
                        std::size_t{region.width} * 4);
    });
}

void RecordingGpu::end_copy_pass(CopyPassId pass) {
    Pass& p = copy_pass(pass, "an end");
    // Clears the mark before the erase, because p refers to the entry being erased. With the mark
    // left set, the next pass, blit or submit would be refused.
    commands_of(p.commands).open_pass = 0;
    passes_.erase(pass.value);
}

RenderPassId RecordingGpu::begin_render_pass(CommandId id, const PassTargets& targets) {
    Commands& c = commands_of(id);
    if (c.open_pass) refuse("a render pass begun inside another pass");
    // The pass writes no texels, neither clears nor draws. A texture's bytes change only through
    // uploads, blits and resolves.
    const Texture& colour = texture_of(targets.colour, "a render pass");
    if (!(colour.desc.usage & use_colour_target)) refuse("a render pass on a texture that is no colour target");
    if (targets.depth) {
        const Texture& depth = texture_of(targets.depth, "a render pass");
        if (!(depth.desc.usage & use_depth_target)) refuse("a depth target that is none");
        if (depth.desc.samples != colour.desc.samples) refuse("a depth target of another sample count");
    }
    // Only checks that the texture exists. Its size is compared when the resolve runs.
    if (targets.resolve) texture_of(targets.resolve, "a resolve");
    const std::uint64_t pass = next_++;
    Pass p{id, true, targets, colour.desc.samples};
    // Viewport and scissor start as the whole colour target, so a draw that sets neither records
    // the full size.
    p.viewport = p.scissor = {0, 0, static_cast<std::int32_t>(colour.desc.width),
                              static_cast<std::int32_t>(colour.desc.height)};
    passes_.emplace(pass, p);
    c.open_pass = pass;
    // The line is made up now, from the target as it is at recording, such as "pass 64 x 48
    // clearing depth".
    const std::string line = fmt::format("pass {} x {}{}", colour.desc.width, colour.desc.height,
                                         targets.depth && targets.clear_depth ? " clearing depth" : "");
    c.work.push_back([this, line] { log_.push_back(line); });
    return RenderPassId{pass};
}

void RecordingGpu::bind_pipeline(RenderPassId pass, PipelineId pipeline) {
    Pass& p = render_pass(pass, "a pipeline bound");
    auto found = pipelines_.find(pipeline.value);
    if (found == pipelines_.end()) refuse("a pipeline that does not exist bound");
    // The pass's sample count is fixed at its beginning, so a mismatch can be refused here rather
    // than at the draw.
    if (found->second.desc.sample_count != p.samples)
        refuse(fmt::format("a pipeline of {} samples in a pass of {}", found->second.desc.sample_count, p.samples));
    p.pipeline = pipeline;
}

// The rectangle is kept as given, without a check against the target, and goes into the draws that
// follow in this pass.
void RecordingGpu::set_viewport(RenderPassId pass, const Rect& viewport) {
    render_pass(pass, "a viewport").viewport = viewport;
}

void RecordingGpu::set_scissor(RenderPassId pass, const Rect& scissor) {
    render_pass(pass, "a scissor").scissor = scissor;
}

void RecordingGpu::bind_vertex_buffer(RenderPassId pass, BufferId buffer, std::uint32_t) {
    Pass& p = render_pass(pass, "a vertex buffer bound");
    if (!buffers_.count(buffer.value)) refuse("a vertex buffer that does not exist bound");
    // Only the fact that a buffer is bound is kept, since draws read no vertices here.
    p.vertex_buffer = true;
}

void RecordingGpu::bind_fragment_samplers(RenderPassId pass, std::uint32_t first_slot,
                                          std::span<const TextureSampler> bindings) {
    Pass& p = render_pass(pass, "a sampler bound");
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Texture& t = texture_of(bindings[i].texture, "a sampler binding");
        if (t.desc.samples > 1 || !(t.desc.usage & use_sampler)) refuse("a texture bound that no sampler may read");
        if (!samplers_.count(bindings[i].sampler.value)) refuse("a sampler that does not exist bound");
        // Slots count up from first_slot: two bindings from slot 1 fill slots 1 and 2. Binding a
        // slot again replaces what it held.
        p.samplers[first_slot + static_cast<std::uint32_t>(i)] = bindings[i];
    }
}

// Gathers the pass's state into one Draw after checking that everything the pipeline needs is
// there. Later bindings or pushes do not change a draw already recorded.
void RecordingGpu::draw(RenderPassId pass, std::uint32_t vertices, std::uint32_t first) {
    Pass& p = render_pass(pass, "a draw");
    if (!p.pipeline) refuse("a draw with no pipeline bound");
    const Pipeline& pipeline = pipelines_.at(p.pipeline.value);
    // A stride of 0 marks a pipeline that takes no vertex data, so it may draw without a buffer.
    if (pipeline.desc.vertex_stride != 0 && !p.vertex_buffer) refuse("a draw with no vertex buffer bound");
    Commands& c = commands_of(p.commands);
    // Looks at slot 0 only. A stage without a uniform block gives empty bytes, even if something
    // was pushed for it.
    const auto uniform = [&](const std::map<std::uint32_t, std::vector<std::uint8_t>>& pushed, std::uint32_t count,
                             std::uint32_t bytes, const char* stage) -> std::vector<std::uint8_t> {
        if (count == 0) return {};
        auto found = pushed.find(0);
        if (found == pushed.end()) refuse(fmt::format("a draw with no {} uniform pushed", stage));
        // The size must match the shader's block exactly, so a C++ struct that has drifted from
        // the shader's layout in size shows up at the draw.
        if (found->second.size() != bytes)
            refuse(fmt::format("a {} uniform of {} bytes for a block of {}", stage, found->second.size(), bytes));
        return found->second;
    };
    Draw d;
    d.pipeline = p.pipeline;
    d.vertices = vertices;
    d.first = first;
    d.target = p.targets.colour;
    d.viewport = p.viewport;
    d.scissor = p.scissor;
    // All slots the fragment shader declares, from 0 up, must have been bound in this pass. Extra
    // bindings are left out of the record.
    for (std::uint32_t slot = 0; slot < pipeline.fragment_samplers; ++slot) {
        auto found = p.samplers.find(slot);
        if (found == p.samplers.end()) refuse("a draw with a sampler slot unbound");
        d.samplers.push_back(found->second);
    }
    d.vertex_uniform = uniform(c.vertex_uniforms, pipeline.vertex_uniforms, pipeline.vertex_uniform_bytes, "vertex");
    d.fragment_uniform =
        uniform(c.fragment_uniforms, pipeline.fragment_uniforms, pipeline.fragment_uniform_bytes, "fragment");
    c.work.push_back([this, d = std::move(d)] { draws_.push_back(d); });
}

void RecordingGpu::end_render_pass(RenderPassId pass) {
    Pass& p = render_pass(pass, "an end");
    Commands& c = commands_of(p.commands);
    if (p.targets.resolve) {
        // The ids are copied out because the pass's entry is erased below, before the queued step
        // runs.
        const TextureId from = p.targets.colour, to = p.targets.resolve;
        c.work.push_back([this, from, to] {
            const Texture& source = texture_of(from, "a resolve");
            Texture& target = texture_of(to, "a resolve");
            if (source.desc.width != target.desc.width || source.desc.height != target.desc.height)
                refuse("a resolve into a texture of another size");
            // A multisampled texture keeps one value a texel here, so resolving is a plain copy of
            // level 0 with no averaging.
            target.levels[0] = source.levels[0];
            log_.push_back("resolve");
        });
    }
    c.open_pass = 0;
    passes_.erase(pass.value);
}

// Copies the data, so the caller's bytes need not outlive the call. It may be called in or out of
// a pass, and a new push to a slot replaces the old one whole.
void RecordingGpu::push_vertex_uniform(CommandId id, std::uint32_t slot, std::span<const std::uint8_t> data) {
    commands_of(id).vertex_uniforms[slot].assign(data.begin(), data.end());
}

void RecordingGpu::push_fragment_uniform(CommandId id, std::uint32_t slot, std::span<const std::uint8_t> data) {
    commands_of(id).fragment_uniforms[slot].assign(data.begin(), data.end());
}

void RecordingGpu::blit(CommandId id, TextureId from, std::uint32_t from_width, std::uint32_t from_height,
                        TextureId to, std::uint32_t to_width, std::uint32_t to_height, bool linear) {
    // A plain blit is the level 0 case, and its log line then names no level.
    blit_to_level(id, from, from_width, from_height, to, 0, to_width, to_height, linear);
}

void RecordingGpu::blit_to_level(CommandId id, TextureId from, std::uint32_t from_width, std::uint32_t from_height,
                                 TextureId to, std::uint32_t to_level, std::uint32_t to_width, std::uint32_t to_height,
                                 bool linear) {
    Commands& c = commands_of(id);
    if (c.open_pass) refuse("a blit inside a pass");
    // Both regions start at the corner. The source is read from its level 0, while the target is
    // checked against the size of the level written.
    check_region(texture_of(from, "a blit"), {0, 0, 0, from_width, from_height}, "a blit");
    check_region(texture_of(to, "a blit"), {to_level, 0, 0, to_width, to_height}, "a blit");
    if (texture_of(from, "a blit").desc.samples > 1 || texture_of(to, "a blit").desc.samples > 1)
        refuse("a blit of a multisampled texture");
    c.work.push_back([=, this] {
        const Texture& source = texture_of(from, "a blit");
        Texture& target = texture_of(to, "a blit");
        // A copy, so that a blit between places in one texture reads the texels as they were
        // before it began.
        const std::vector<std::uint8_t> before = source.levels[0];
        const std::uint32_t sw = source.desc.width;
        for (std::uint32_t y = 0; y < to_height; ++y) {
            for (std::uint32_t x = 0; x < to_width; ++x) {
                // Maps texel centres to texel centres. From 32 to 64 wide, x = 0 falls at -0.25
                // and x = 1 at 0.25.
                const double fx = (x + 0.5) * from_width / to_width - 0.5, fy = (y + 0.5) * from_height / to_height - 0.5;
                for (std::uint32_t ch = 0; ch < 4; ++ch) {
                    double value = 0;
                    if (linear) {
                        // Clamping holds samples near the border on the edge texels: -0.25 becomes
                        // 0 and takes texel 0 alone, while 0.25 mixes three quarters of texel 0
                        // with one quarter of texel 1.
                        const double cx = std::clamp(fx, 0.0, from_width - 1.0), cy = std::clamp(fy, 0.0, from_height - 1.0);
                        const auto x0 = static_cast<std::uint32_t>(cx), y0 = static_cast<std::uint32_t>(cy);
                        const std::uint32_t x1 = std::min(x0 + 1, from_width - 1), y1 = std::min(y0 + 1, from_height - 1);
                        const double ax = cx - x0, ay = cy - y0;
                        const auto at = [&](std::uint32_t px, std::uint32_t py) {
                            return double(before[(std::size_t{py} * sw + px) * 4 + ch]);
                        };
                        value = (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) + (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
                    } else {
                        // Adding 0.5 takes back the half subtracted above, so the floor picks the
                        // texel that covers the point. From 32 to 64 wide, x = 0 and 1 take texel
                        // 0, and x = 2 takes texel 1.
                        const auto px = std::min(static_cast<std::uint32_t>(std::floor(fx + 0.5)), from_width - 1);
                        const auto py = std::min(static_cast<std::uint32_t>(std::floor(fy + 0.5)), from_height - 1);
                        value = before[(std::size_t{py} * sw + px) * 4 + ch];
                    }
                    // The row length comes from the level, not from to_width, because a blit may
                    // cover only part of the level.
                    const std::uint32_t level_width = std::max(target.desc.width >> to_level, 1u);
                    target.levels[to_level][(std::size_t{y} * level_width + x) * 4 + ch] =
                        static_cast<std::uint8_t>(std::lround(value));
                }
            }
        }
        // A linear blit into level 1 reads "blit 64 x 48 -> 32 x 24 level 1 linear".
        log_.push_back(fmt::format("blit {} x {} -> {} x {}{}{}", from_width, from_height, to_width, to_height,
                                   to_level ? fmt::format(" level {}", to_level) : std::string(),
                                   linear ? " linear" : ""));
    });
}

}  // namespace zelk::test
