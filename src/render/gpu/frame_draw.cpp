/*
 * Draws one GpuFrame on the SDL GPU device. draw works in phases: settle settings and cuts, build
 * the batch plan, make what the passes need, fill the transfer buffers, then record a copy pass, a
 * main pass with the 2D picture and, where the mode asks for them, the steps that draw the 3D into
 * a target of another size. The making and filling, which can fail with an error, come before the
 * command buffer is acquired; the recording helpers panic if something they need was not made.
 * GpuBackend keeps textures, buffers and targets between frames, while Frame serves one call.
 */
#include "render/gpu/frame_draw.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "draw_calls/handles/render_stats.hpp"
#include "fatal/refuse.hpp"
#include "render/dev/seethru.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "zelk/core/gfx/texture_levels.hpp"
#include "zelk/platform/ffi/sdl_gpu_readback.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render::gpu {
namespace {

using namespace sdl_gpu;
using batches::Batch;
using batches::BatchPlan;

// Lowest sizes in bytes, 1 MiB for scene vertices and 4 MiB for their uploads, so small frames do
// not remake the buffers as they grow.
constexpr std::uint64_t vertex_buffer_floor = 1u << 20, transfer_floor = 4u << 20;
constexpr std::uint64_t quad_buffer_floor = 65536, quad_transfer_floor = 262144;
constexpr std::uint32_t atlas_side = 2048;

// Rounds up to a power of two, then to the floor: with a floor of 65536, 5000 bytes give 65536 and
// 70000 give 131072. Zero counts as 1.
std::uint64_t capacity_for(std::uint64_t bytes, std::uint64_t floor) {
    return std::max(std::bit_ceil(std::max<std::uint64_t>(bytes, 1)), floor);
}

std::uint32_t narrow(std::uint64_t v) {
    // Buffer sizes are computed in 64 bits and cut to 32 here; a size that does not fit stops the
    // program instead of wrapping to a small buffer.
    if (v > 0xFFFFFFFFu) panic("past the transfer buffer");
    return static_cast<std::uint32_t>(v);
}

std::uint32_t level_count(std::uint32_t w, std::uint32_t h) {
    // A full chain down to 1 x 1: 256 x 64 has a bit width of 9 on its longer side, so 9 levels. A
    // size of 0 counts as 1.
    return static_cast<std::uint32_t>(std::bit_width(std::max(std::max(w, h), 1u)));
}

template <typename T>
std::span<const std::uint8_t> bytes_of(const T& value) {
    // The span points at value itself, so the value must live until the call that reads the bytes
    // has returned.
    return {reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)};
}

void log_cuts(std::uint32_t cuts) {
    std::string names;
    for (const CutEntry& entry : cut_table) {
        if (!cut_on(cuts, entry.cut)) continue;
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    logfile::write_program_line("render: GPU cuts now on: " + (names.empty() ? std::string("none") : names));
}

struct Upload {
    batches::TextureKey key;
    std::uint32_t width = 0, height = 0;
    std::vector<gfx::TextureLevel> levels;  // level 0 first
    // Where level 0 starts in scene_upload; the lower levels lie behind it with no gap.
    std::uint64_t offset = 0;
};

struct Target {
    std::uint32_t kind = 0;  // 0 screen, 1 scaled, 2 larger
    TextureRecord colour, depth;
    std::uint32_t used_width = 0, used_height = 0;
    bool clear_depth = false;
};

struct Frame {
    GpuBackend& b;
    Device& d;
    GpuFrame& in;
    BatchPlan plan;
    // Entry i belongs to plan.batches[i], so the plan's batches must not change once this is
    // filled.
    std::vector<MadePipeline> pipelines;
    std::uint32_t samples = 1;
    std::uint32_t shader_cuts = 0;
    CommandId commands;
};

// The fragment uniform block of a batch.
struct PassUniform {
    float fog[4];
    float alpha_reference;
    std::int32_t alpha_compare, texture_mode, flags;
    friend bool operator==(const PassUniform&, const PassUniform&) = default;
};
// Pushed to the shader as raw bytes: 16 for the fog, 4 for the reference and 12 for the three
// integers, with no padding.
static_assert(sizeof(PassUniform) == 32);

std::int32_t texture_mode(std::uint32_t blend) {
    // Blend values 1 and 7 give mode 1, 4 gives 4, and the rest, those past the table included,
    // give 0.
    static constexpr std::int32_t modes[8] = {0, 1, 0, 0, 4, 0, 0, 1};
    return blend < 8 ? modes[blend] : 0;
}

Rect scaled_rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t p) {
    // Near edges round down and far edges up, so for coordinates from 0 upwards a scaled clip
    // keeps the pixels it covers in part: x from 33 to 67 at 50 percent becomes 16 to 34, a width
    // of 18.
    const auto down = [&](std::int32_t v) { return static_cast<std::int32_t>(std::int64_t{v} * p / 100); };
    const auto up = [&](std::int32_t v) { return static_cast<std::int32_t>((std::int64_t{v} * p + 99) / 100); };
    const std::int32_t x = down(x0), y = down(y0);
    return {x, y, up(x1) - x, up(y1) - y};
}

}  // namespace

// Replays the first count batches in plan order and skips state that is already bound. The caller
// begins the pass, sets a viewport that fits percent and passes pipelines made for the pass's
// sample count, one for each batch.
void draw_batches(GpuBackend& b, CommandId commands, RenderPassId pass, const BatchPlan& plan,
                  std::span<const MadePipeline> pipelines, std::size_t count, std::uint32_t percent,
                  std::uint32_t shader_cuts) {
    Device& d = *b.device;
    const float screen[2] = {static_cast<float>(b.width), static_cast<float>(b.height)};
    d.push_vertex_uniform(commands, 0, bytes_of(screen));
    d.bind_vertex_buffer(pass, b.scene_vertices.buffer, 0);
    PipelineId bound;
    std::optional<PassUniform> pushed;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> bound_sampler;
    bool clipped = false;
    for (std::size_t i = 0; i < count && i < plan.batches.size(); ++i) {
        const Batch& batch = plan.batches[i];
        const MadePipeline& made = pipelines[i];
        if (made.pipeline != bound) {
            d.bind_pipeline(pass, made.pipeline);
            bound = made.pipeline;
        }
        // The cuts sit above the low 8 bits of the last field: flags 3 with cuts 5 give 3 + 1280 =
        // 1283.
        const PassUniform uniform{{batch.fog_colour[0], batch.fog_colour[1], batch.fog_colour[2], batch.fog_colour[3]},
                                  batch.alpha_reference,
                                  static_cast<std::int32_t>(batch.alpha_compare),
                                  texture_mode(batch.texture_blend),
                                  static_cast<std::int32_t>(batch.flags | shader_cuts << 8)};
        if (pushed != uniform) {
            d.push_fragment_uniform(commands, 0, bytes_of(uniform));
            pushed = uniform;
        }
        TextureSampler binding;
        if (batch.textured) {
            const draw_calls::TextureItem& item = plan.textures.at(batch.texture_index);
            // The cache is asked by id and generation. draw enters the plan's textures before it
            // begins a pass, so a miss is a broken rule and not a case to handle.
            const TextureCacheEntry* entry = texture_cache_find(b, {item.texture_id, item.generation});
            if (!entry) panic("a texture a batch reads was made before the passes");
            // The sampler index reads as three bits, mip levels 4, clamp 2 and linear 1, so a
            // mipped, clamped, linear batch takes sampler 7.
            binding = {entry->texture.texture, b.samplers[batch.mip_levels * 4u + batch.clamp * 2u + batch.linear_filter]};
        } else {
            binding = {b.white.texture, b.samplers[batch.clamp * 2u + batch.linear_filter]};
        }
        const std::pair key{binding.texture.value, binding.sampler.value};
        if (bound_sampler != key) {
            d.bind_fragment_samplers(pass, 0, std::span(&binding, 1));
            bound_sampler = key;
        }
        if (batch.clip_kind == 1) {
            d.set_scissor(pass, scaled_rect(batch.clip_x0, batch.clip_y0, batch.clip_x1, batch.clip_y1, percent));
            clipped = true;
        } else if (clipped) {
            // The scissor outlives the draw that set it, so the first unclipped batch after a
            // clipped one opens it to the whole scaled screen again.
            d.set_scissor(pass, {0, 0, static_cast<std::int32_t>(scaled_size(b.width, percent)),
                                   static_cast<std::int32_t>(scaled_size(b.height, percent))});
            clipped = false;
        }
        if ((std::uint64_t{batch.first_vertex} + batch.vertex_count) * made.stride > b.scene_vertices.size)
            panic(fmt::format("\na draw of {} vertices from {} past the {} bytes of the vertex buffer",
                              batch.vertex_count, batch.first_vertex, b.scene_vertices.size));
        d.draw(pass, batch.vertex_count, batch.first_vertex);
    }
}

namespace {

void draw_batches(Frame& f, RenderPassId pass, std::uint32_t percent) {
    draw_batches(f.b, f.commands, pass, f.plan, f.pipelines, f.plan.batches.size(), percent, f.shader_cuts);
}

void draw_bound(Frame& f, RenderPassId pass, const TextureRecord& texture) {
    // Three vertices and no vertex buffer, so the vertex shader has to place them itself. The
    // scissor in force decides which rows change.
    f.d.bind_pipeline(pass, f.b.picture.pipeline);
    const TextureSampler binding{texture.texture, f.b.samplers[f.b.current_sampler]};
    f.d.bind_fragment_samplers(pass, 0, std::span(&binding, 1));
    f.d.draw(pass, 3, 0);
}

void draw_scaled(Frame& f, RenderPassId pass, std::uint32_t vertices) {
    // Before a first quad there is no pipeline or atlas to bind, so the test for made guards the
    // binds below.
    if (!f.b.quads.made || vertices == 0) return;
    const float screen[2] = {static_cast<float>(f.b.width), static_cast<float>(f.b.height)};
    f.d.push_vertex_uniform(f.commands, 0, bytes_of(screen));
    f.d.bind_pipeline(pass, f.b.quads.pipeline.pipeline);
    f.d.bind_vertex_buffer(pass, f.b.quads.vertices.buffer, 0);
    const TextureSampler binding{f.b.quads.atlas.texture, f.b.samplers[f.b.current_sampler]};
    f.d.bind_fragment_samplers(pass, 0, std::span(&binding, 1));
    if (std::uint64_t{vertices} * sizeof(QuadVertex) > f.b.quads.vertices.size)
        panic(fmt::format("\na draw of {} vertices from {} past the {} bytes of the vertex buffer", vertices, 0,
                          f.b.quads.vertices.size));
    f.d.draw(pass, vertices, 0);
}

void multisample_pass(Frame& f, const Target& target, std::uint32_t percent) {
    MultisampleSlot& slot = f.b.slots.at(target.kind);
    if (!slot.made) panic("made in the flush's plan");
    // The multisampled texture has to start from what the target shows, since the pass below
    // resolves over that target; without this copy the 2D picture under the scene would be lost.
    const RenderPassId copy = begin_colour_pass(f.d, f.commands, slot.colour.texture);
    f.d.bind_pipeline(copy, f.b.multisample_copy.pipeline);
    const TextureSampler source{target.colour.texture, f.b.samplers[f.b.current_sampler]};
    f.d.bind_fragment_samplers(copy, 0, std::span(&source, 1));
    f.d.draw(copy, 3, 0);
    f.d.end_render_pass(copy);
    if (slot.width != target.colour.width || slot.height != target.colour.height)
        panic("a multisample slot of another size than its target");
    const RenderPassId pass =
        f.d.begin_render_pass(f.commands, {slot.colour.texture, true, target.colour.texture, slot.depth.texture,
                                           slot.clear_depth});
    if (!pass) panic(fmt::format(" a GPU pass SDL could not begin: {}", f.d.error_text()));
    slot.clear_depth = false;
    if (target.kind != 0)
        f.d.set_viewport(pass, {0, 0, static_cast<std::int32_t>(target.used_width),
                                static_cast<std::int32_t>(target.used_height)});
    draw_batches(f, pass, percent);
    f.d.end_render_pass(pass);
}

// colour_index picks one of the larger target's colours and is ignored for the other kinds.
// clear_depth is true just in the frame that made the target; the screen's is false because the
// main pass has already dealt with it.
Target target_of(Frame& f, std::uint64_t kind, std::uint64_t colour_index) {
    GpuBackend& b = f.b;
    switch (kind) {
        case 0: return {0, b.screen_colour, b.screen_depth, b.width, b.height, false};
        case 1:
            if (b.scaled.state == target_none) panic("made in the plan");
            return {1, b.scaled.colour, b.scaled.depth, scaled_size(b.width, f.in.settings.render_scale),
                    scaled_size(b.height, f.in.settings.render_scale), b.scaled.state == target_made_now};
        case 2:
            if (b.larger.state == target_none) panic("made in the plan");
            return {2, b.larger.colours.at(colour_index), b.larger.depth, b.larger.width, b.larger.height,
                    b.larger.state == target_made_now};
        default: panic("made in the plan");
    }
}

// Records the steps in the order given. They hand the picture on through the targets, so the order
// matters: copied in, drawn over, copied out.
void run_steps(Frame& f, const std::vector<FrameStep>& steps) {
    GpuBackend& b = f.b;
    for (const FrameStep& step : steps) {
        switch (step.kind) {
            case StepKind::CopyIn: {
                const Target t = target_of(f, step.target, step.source);
                blit_texture(f.d, f.commands, b.screen_colour, b.width, b.height, t.colour, t.used_width,
                             t.used_height, step.filter == StepFilter::Linear);
                break;
            }
            case StepKind::KeptPicture: {
                // The two larger colours take turns: from 0 it goes to 1 and from 1 to 0, because
                // a texture cannot be sampled while it is drawn to.
                const Target from = target_of(f, 2, step.source), to = target_of(f, 2, 1 - step.source);
                record_screen_copy(b, f.commands, from.colour, to.colour);
                break;
            }
            case StepKind::Scene: {
                const Target t = target_of(f, step.target, step.source);
                // One sample draws straight into the target; more samples go through the slot and
                // end in the same target.
                if (f.samples == 1) {
                    const RenderPassId pass = begin_target_pass(f.d, f.commands, t.colour.texture, t.depth.texture,
                                                                t.clear_depth);
                    f.d.set_viewport(pass, {0, 0, static_cast<std::int32_t>(t.used_width),
                                            static_cast<std::int32_t>(t.used_height)});
                    draw_batches(f, pass, step.percent);
                    f.d.end_render_pass(pass);
                } else {
                    multisample_pass(f, t, step.percent);
                }
                break;
            }
            case StepKind::CopyOut: {
                const Target t = target_of(f, step.target, 0);
                if (step.filter == StepFilter::Sharp) {
                    auto sharp = sharp_pipeline(b);
                    if (!sharp) panic("made in the plan");
                    const RenderPassId pass = begin_colour_pass(f.d, f.commands, b.screen_colour.texture);
                    const float sizes[8] = {static_cast<float>(b.width), static_cast<float>(b.height),
                                            static_cast<float>(t.used_width), static_cast<float>(t.used_height)};
                    f.d.push_fragment_uniform(f.commands, 0, bytes_of(sizes));
                    f.d.set_viewport(pass, {0, 0, static_cast<std::int32_t>(b.width), static_cast<std::int32_t>(b.height)});
                    f.d.bind_pipeline(pass, sharp->pipeline);
                    const TextureSampler source{t.colour.texture, b.linear_clamp};
                    f.d.bind_fragment_samplers(pass, 0, std::span(&source, 1));
                    f.d.draw(pass, 3, 0);
                    f.d.end_render_pass(pass);
                } else {
                    blit_texture(f.d, f.commands, t.colour, t.used_width, t.used_height, b.screen_colour, b.width,
                                 b.height, step.filter == StepFilter::Linear);
                }
                break;
            }
            case StepKind::Keep:
                if (b.larger.state == target_none) panic("made in the plan");
                blit_texture(f.d, f.commands, b.screen_colour, b.width, b.height, b.larger.screen_copy, b.width,
                             b.height, false);
                // Read by the next draw, which hands the index to frame_steps.
                b.kept_present = true;
                b.kept_index = static_cast<std::uint32_t>(step.source);
                break;
        }
    }
}

}  // namespace

// Composes a larger picture from three sources in this binding order: the current screen, the
// screen as last kept and the larger picture in input. input and output must be two textures, and
// the depth is bound without a clear.
void record_screen_copy(GpuBackend& b, CommandId commands, const TextureRecord& input, const TextureRecord& output) {
    Device& d = *b.device;
    const RenderPassId pass = begin_target_pass(d, commands, output.texture, b.larger.depth.texture, false);
    d.set_viewport(pass, {0, 0, static_cast<std::int32_t>(b.larger.width), static_cast<std::int32_t>(b.larger.height)});
    d.bind_pipeline(pass, b.compose.pipeline);
    const TextureSampler bindings[3] = {{b.screen_colour.texture, b.linear_clamp},
                                        {b.larger.screen_copy.texture, b.samplers[b.current_sampler]},
                                        {input.texture, b.samplers[b.current_sampler]}};
    d.bind_fragment_samplers(pass, 0, bindings);
    d.draw(pass, 3, 0);
    d.end_render_pass(pass);
}

std::vector<TextureCacheEntry> take_texture_changes(GpuBackend& b, std::span<const batches::TextureKey> changed,
                                                    std::span<const batches::TextureKey> removed) {
    // A changed texture stays in the cache, marked stale, so that draw can refill it in place if
    // the size still fits; keys the cache does not know are passed over.
    for (const auto& key : changed)
        if (TextureCacheEntry* entry = texture_cache_find(b, key)) entry->stale = 1;
    std::vector<TextureCacheEntry> gone;
    for (const auto& key : removed) {
        auto found = b.textures.find(key);
        if (found == b.textures.end()) continue;
        // Copied out before the erase; the caller owns the entries from here and must release
        // their textures.
        gone.push_back(found->second);
        b.textures.erase(found);
    }
    return gone;
}

Status draw(GpuBackend& b, GpuFrame& in) {
    Device& d = *b.device;
    const std::uint32_t width = b.width, height = b.height;
    const std::uint64_t pitch = std::uint64_t{width} * 4;
    const std::uint32_t cuts = in.cuts;
    const bool half = cut_on(cuts, GpuCut::half), two_d_cut = cut_on(cuts, GpuCut::two_d);
    const bool scene_cut = cut_on(cuts, GpuCut::scene);

    // 1-3: cuts, anisotropy and sample count.
    if (cuts != b.cuts) {
        log_cuts(cuts);
        b.cuts = cuts;
    }
    const DeviceLimits limits = d.limits();
    // A device without anisotropy gets a limit of 1, whatever the setting asks.
    const std::uint32_t level = anisotropy_level(in.settings.anisotropy, limits.anisotropy ? 16 : 1);
    if (level != b.anisotropy) ZELK_TRY(remake_samplers(b, level));
    const std::uint32_t count = sample_level(in.settings.multisampling, limits.samples);
    if (count != b.samples) {
        // The slots were made for the old sample count, so they go before the new count is stored.
        release_multisample_slots(b);
        b.samples = count;
    }

    // 5: the noted rows, or the rows that differ from the untouched fill.
    std::vector<std::uint8_t> rows;
    if (in.noted_rows) {
        rows = *in.noted_rows;
    } else {
        for (bool touched : canvas_rows::touched_chunks(in.picture, pitch)) rows.push_back(touched ? 1 : 0);
    }

    // 6: the see-through report's classes.
    if (in.drawing) dev::seethru::classify_draws(*in.drawing, width, height);

    // 7-9: the batches, mipmapping on demand and the texture changes.
    Frame f{b, d, in, batches::take_plan(), {}, 1, cuts & 0x3Fu, {}};
    static const draw_calls::NotedDrawing nothing;
    batches::build_batches(f.plan, in.drawing ? *in.drawing : nothing, width, height, nullptr);
    std::vector<TextureCacheEntry> released;
    if (!b.mipmapping && std::any_of(f.plan.batches.begin(), f.plan.batches.end(),
                                     [](const Batch& x) { return x.textured && x.mip_levels; })) {
        // The cached textures have a single level, so the first batch that wants mip levels
        // empties the cache; the textures of this plan then miss below and are uploaded with their
        // chains. Nothing in this function turns it off again.
        b.mipmapping = true;
        for (auto& [key, entry] : b.textures) released.push_back(entry);
        b.textures.clear();
    }
    // After the cache was emptied the removed keys are no longer found, so no texture gets into
    // released twice.
    for (TextureCacheEntry& gone : take_texture_changes(b, in.changed, in.removed)) released.push_back(gone);

    // 10: the textures to upload.
    std::vector<Upload> uploads;
    for (const draw_calls::TextureItem& item : f.plan.textures) {
        const batches::TextureKey key{item.texture_id, item.generation};
        const TextureCacheEntry* entry = texture_cache_find(b, key);
        // Skipped when the cached copy is fresh and of the same size; a stale one or another size
        // needs the pixels again.
        if (entry && !entry->stale && entry->width == item.width && entry->height == item.height) continue;
        auto pixels = in.pixels ? in.pixels(item) : std::nullopt;
        if (!pixels) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
        Upload u{key, static_cast<std::uint32_t>(item.width), static_cast<std::uint32_t>(item.height), {}, 0};
        u.levels.push_back({std::move(*pixels), item.width, item.height});
        uploads.push_back(std::move(u));
    }

    // 11: the 2D sources.
    const std::vector<gl_feed::RowRun> runs = gl_feed::changed_runs(rows);
    // Checked before the rows are cut out of the picture below, so subspan stays in range.
    for (const gl_feed::RowRun& run : runs)
        if ((std::uint64_t{run.last} + 1) * pitch > in.picture.size()) panic("a canvas run past the picture");

    // 12: the textures the store freed.
    for (TextureCacheEntry& gone : released) d.release(gone.texture.texture);

    // 13: the quads.
    std::vector<QuadVertex> quad_vertices_now;
    if (!in.quads.empty() || !in.atlas.empty()) {
        if (!b.quads.made) {
            auto pipeline = make_quad_pipeline(b);
            if (!pipeline) return pipeline.error();
            auto atlas = create_texture(d, PixelKind::Bgra8, atlas_side, atlas_side, 1);
            if (!atlas) {
                // made is still false, so nothing else holds the pipeline; it is released here or
                // not at all.
                d.release(pipeline->pipeline);
                return atlas.error();
            }
            b.quads.pipeline = *pipeline;
            b.quads.atlas = *atlas;
            b.quads.made = true;
        }
        quad_vertices_now = quad_vertices(in.quads);
        const std::uint64_t vertex_bytes = quad_vertices_now.size() * sizeof(QuadVertex);
        if (b.quads.vertices.size < vertex_bytes || !b.quads.vertices.buffer) {
            // The new buffer is made before the old one goes, so a failure leaves the backend with
            // the one it had.
            auto made = create_vertex_buffer(d, narrow(capacity_for(vertex_bytes, quad_buffer_floor)));
            if (!made) return made.error();
            if (b.quads.vertices.buffer) d.release(b.quads.vertices.buffer);
            b.quads.vertices = *made;
        }
        std::uint64_t total = vertex_bytes;
        for (const AtlasRegion& r : in.atlas) total += r.pixels.size();
        if (b.quads.upload.size < total || !b.quads.upload.buffer) {
            auto made = create_transfer_buffer(d, narrow(capacity_for(total, quad_transfer_floor)));
            if (!made) return made.error();
            if (b.quads.upload.buffer) d.release(b.quads.upload.buffer);
            b.quads.upload = *made;
        }
        std::vector<std::pair<std::uint64_t, std::span<const std::uint8_t>>> pieces;
        pieces.push_back({0, {reinterpret_cast<const std::uint8_t*>(quad_vertices_now.data()), vertex_bytes}});
        // The regions lie behind the vertices in list order, and the copy pass walks them again
        // with the same sums: 960 bytes of vertices and a first region of 400 put the second at
        // 1360.
        std::uint64_t at = vertex_bytes;
        for (const AtlasRegion& r : in.atlas) {
            pieces.push_back({at, r.pixels});
            at += r.pixels.size();
        }
        ZELK_TRY(write_transfer_runs(d, b.quads.upload, pieces));
    }

    // 14-16: the target mode, the frame's sample count and the cuts on the plan.
    const std::uint32_t s = in.settings.render_scale;
    TargetMode mode = TargetMode::Screen;
    std::uint32_t larger_width = 0, larger_height = 0;
    const bool no_batch = f.plan.batches.empty();
    // With the 3D halved or cut, or no batch at all, the frame stays in Screen mode and no further
    // target is made.
    if (!(half || scene_cut || no_batch)) {
        if (s == 100) {
            if (in.settings.larger_percent > 100 && !in.settings.larger_suppressed) {
                mode = TargetMode::Larger;
                larger_width = std::max(1u, scaled_size(width, in.settings.larger_percent));
                larger_height = std::max(1u, scaled_size(height, in.settings.larger_percent));
                ZELK_TRY(make_larger_targets(b, larger_width, larger_height));
            }
        } else {
            // Sharp is for enlarging a reduced scene: 75 percent with sharp scaling on gives
            // Sharp, while 150 gives Scaled in either case.
            mode = s < 100 && in.settings.sharp_scaling ? TargetMode::Sharp : TargetMode::Scaled;
            const TargetSize size = target_sizes(mode, width, height, s)[0];
            ZELK_TRY(make_scaled_target(b, size.width, size.height));
            if (mode == TargetMode::Sharp) {
                // Made here so that a failure comes back as an error; run_steps has no way to
                // return one and would panic.
                auto sharp = sharp_pipeline(b);
                if (!sharp) return sharp.error();
            }
        }
    }
    f.samples = (b.samples < 2 || half || scene_cut || no_batch) ? 1 : b.samples;
    // no_batch was read before the cuts, so they cannot change the mode; the pipelines below use
    // the keys the cuts leave.
    batches::apply_cuts(cuts, f.plan);
    if (f.samples > 1) {
        for (const TargetSize& t : target_sizes(mode, width, height, s, larger_width, larger_height))
            ZELK_TRY(make_multisample_slot(b, t.kind, t.width, t.height, f.samples));
    }

    // 17: the mip levels of the uploads.
    if (b.mipmapping) {
        for (Upload& u : uploads) {
            // Level 0 stays in front and the smaller ones follow, the order in which the copy pass
            // counts them.
            std::vector<gfx::TextureLevel> below = gfx::texture_levels(u.levels[0].bytes, u.width, u.height);
            for (gfx::TextureLevel& l : below) u.levels.push_back(std::move(l));
        }
    }
    // The white texel is uploaded once, under a key of all ones that keeps it out of the texture
    // cache.
    if (!b.white_filled) {
        Upload white{{0xFFFFFFFFu, 0xFFFFFFFFu}, 1, 1, {}, 0};
        white.levels.push_back({{0xFF, 0xFF, 0xFF, 0xFF}, 1, 1});
        uploads.push_back(std::move(white));
    }

    // 18: the scene buffers.
    const std::uint64_t vertex_bytes = f.plan.vertices.size() * sizeof(draw_calls::ScreenVertex);
    std::uint64_t upload_bytes = 0;
    for (const Upload& u : uploads)
        for (const gfx::TextureLevel& l : u.levels) upload_bytes += l.bytes.size();
    // Asking for at least 1 byte makes a buffer even for a frame without vertices.
    if (b.scene_vertices.size < std::max<std::uint64_t>(vertex_bytes, 1)) {
        auto made = create_vertex_buffer(d, narrow(capacity_for(vertex_bytes, vertex_buffer_floor)));
        if (!made) return made.error();
        if (b.scene_vertices.buffer) d.release(b.scene_vertices.buffer);
        b.scene_vertices = *made;
    }
    if (b.scene_upload.size < vertex_bytes + upload_bytes || !b.scene_upload.buffer) {
        auto made = create_transfer_buffer(d, narrow(capacity_for(vertex_bytes + upload_bytes, transfer_floor)));
        if (!made) return made.error();
        if (b.scene_upload.buffer) d.release(b.scene_upload.buffer);
        b.scene_upload = *made;
    }

    // 19: the GPU textures of the uploads.
    for (const Upload& u : uploads) {
        if (u.key.first == 0xFFFFFFFFu && u.key.second == 0xFFFFFFFFu) continue;  // the white texel
        TextureCacheEntry* entry = texture_cache_find(b, u.key);
        // A stale texture of the right size keeps its GPU texture and is refilled; otherwise a new
        // one replaces it and the old is released.
        if (entry && entry->width == u.width && entry->height == u.height) continue;
        const std::uint32_t levels = b.mipmapping ? level_count(u.width, u.height) : 1;
        auto made = create_texture(d, PixelKind::Bgra8, u.width, u.height, levels);
        if (!made) return made.error();
        if (auto replaced = texture_cache_put(b, u.key, {u.width, u.height, *made, levels, 1, 0}))
            d.release(replaced->texture.texture);
    }

    // 20: the pipelines of the batches.
    f.pipelines.reserve(f.plan.batches.size());
    for (const Batch& batch : f.plan.batches) {
        // Made for the sample count of the pass that will draw them and pushed in plan order, as
        // draw_batches looks them up by index.
        auto made = scene_pipeline(b, batch.key(), f.samples);
        if (!made) return made.error();
        f.pipelines.push_back(*made);
    }

    // 21-22: the transfer buffers.
    ZELK_TRY(write_transfer_buffer(d, b.scene_upload, 0,
                                   {reinterpret_cast<const std::uint8_t*>(f.plan.vertices.data()), vertex_bytes}, true));
    std::uint64_t offset = vertex_bytes;
    for (Upload& u : uploads) {
        u.offset = offset;
        for (const gfx::TextureLevel& l : u.levels) {
            // Runs on from the vertices; the last argument is true just when there are none and
            // this write is the buffer's first.
            ZELK_TRY(write_transfer_buffer(d, b.scene_upload, offset, l.bytes, offset == 0));
            offset += l.bytes.size();
        }
    }
    RenderStats& stats = render_stats();
    if (in.background) {
        if (in.background->size() > b.background_upload.size) panic("past the transfer buffer");
        ZELK_TRY(write_transfer_buffer(d, b.background_upload, 0, *in.background, true));
        stats.background_bytes.fetch_add(in.background->size());
    }
    if (!runs.empty()) {
        std::vector<std::pair<std::uint64_t, std::span<const std::uint8_t>>> pieces;
        std::uint64_t canvas_bytes = 0;
        for (const gl_feed::RowRun& run : runs) {
            // canvas_upload mirrors the picture, so a row keeps its offset: at a width of 800, row
            // 10 lies at byte 32000 in both.
            const std::uint64_t from = run.first * pitch, to = (std::uint64_t{run.last} + 1) * pitch;
            pieces.push_back({from, in.picture.subspan(from, to - from)});
            canvas_bytes += to - from;
        }
        ZELK_TRY(write_transfer_runs(d, b.canvas_upload, pieces));
        stats.canvas_bytes.fetch_add(canvas_bytes);
    }
    stats.gpu_frames.fetch_add(1);

    // 23: the copy pass.
    f.commands = d.acquire_command_buffer();
    // Past this test nothing returns an error until the submit, so no early return leaves the
    // acquired buffer behind.
    if (!f.commands) return device_error(d);
    const CopyPassId copy = begin_copy_pass(d, f.commands);
    if (vertex_bytes) upload_to_buffer(d, copy, b.scene_upload, b.scene_vertices, vertex_bytes);
    for (const Upload& u : uploads) {
        const bool white = u.key.first == 0xFFFFFFFFu && u.key.second == 0xFFFFFFFFu;
        TextureCacheEntry* entry = white ? nullptr : texture_cache_find(b, u.key);
        if (!white && !entry) panic("made above");
        const TextureRecord& texture = white ? b.white : entry->texture;
        std::uint64_t at = u.offset;
        for (std::uint32_t k = 0; k < u.levels.size() && k < texture.levels; ++k) {
            const auto lw = static_cast<std::uint32_t>(u.levels[k].width), lh = static_cast<std::uint32_t>(u.levels[k].height);
            upload_level(d, copy, b.scene_upload, at, texture, k, lw, lh);
            at += u.levels[k].bytes.size();
        }
        if (entry) entry->stale = 0;
    }
    if (in.background) {
        upload_to_texture(d, copy, b.background_upload, 0, b.background, width, height);
        // The texture keeps the picture, so later frames without a new background still draw it.
        b.background_held = true;
    }
    for (const gl_feed::RowRun& run : runs)
        upload_rows(d, copy, b.canvas_upload, run.first * pitch, b.canvas, run.first, run.last - run.first + 1);
    if (b.quads.made && (!in.quads.empty() || !in.atlas.empty())) {
        const std::uint64_t quad_bytes = quad_vertices_now.size() * sizeof(QuadVertex);
        if (quad_bytes) upload_to_buffer(d, copy, b.quads.upload, b.quads.vertices, quad_bytes);
        std::uint64_t at = quad_bytes;
        for (const AtlasRegion& r : in.atlas) {
            upload_region(d, copy, b.quads.upload, at, b.quads.atlas, {0, r.x, r.y, r.width, r.height});
            at += r.pixels.size();
        }
    }
    d.end_copy_pass(copy);

    // 24: the main pass.
    const RenderPassId main = begin_target_pass(d, f.commands, b.screen_colour.texture, b.screen_depth.texture,
                                                b.clear_depth);
    b.clear_depth = false;
    if (half) d.set_viewport(main, {0, 0, static_cast<std::int32_t>(width / 2), static_cast<std::int32_t>(height / 2)});
    if (!two_d_cut) {
        // Painted back to front: the background, the canvas rows over it and the quads last.
        if (b.background_held) draw_bound(f, main, b.background);
        for (const gl_feed::RowRun& run : runs) {
            Rect scissor{0, static_cast<std::int32_t>(run.first), static_cast<std::int32_t>(width),
                         static_cast<std::int32_t>(run.last - run.first + 1)};
            // The viewport is halved, so the scissor follows: rows 10 to 29 have y 10 and height
            // 20 and become y 5 and height 10.
            if (half) scissor = {scissor.x / 2, scissor.y / 2, scissor.width / 2, scissor.height / 2};
            d.set_scissor(main, scissor);
            draw_bound(f, main, b.canvas);
        }
        // Without this the quads and the scene would be clipped to the last run.
        if (!runs.empty())
            d.set_scissor(main, {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
        draw_scaled(f, main, static_cast<std::uint32_t>(quad_vertices_now.size()));
    }
    // The plain case draws the scene in this same pass; with more samples or another target it
    // waits for the steps below. 50 shrinks the clips to the halved viewport.
    if (mode == TargetMode::Screen && f.samples == 1 && !scene_cut) draw_batches(f, main, half ? 50 : 100);
    d.end_render_pass(main);

    // 25-26: the frame steps and the multisampled screen.
    std::optional<std::uint32_t> kept;
    // Stays empty while no kept picture is present, so frame_steps knows whether there is a larger
    // picture to go on from.
    if (b.kept_present) kept = b.kept_index;
    run_steps(f, frame_steps(mode, s, in.settings.larger_percent, kept));
    // Follows the main pass because it starts by copying the finished 2D picture.
    if (f.samples > 1 && mode == TargetMode::Screen) multisample_pass(f, target_of(f, 0, 0), 100);

    // 28-29: the submit, and the canvas rows back to the untouched fill.
    if (!d.submit(f.commands)) return device_error(d);
    // The rows are already in the transfer buffer, so the picture can be reset; after a failed
    // submit the return above leaves them as drawn.
    for (const gl_feed::RowRun& run : runs) {
        auto* words = reinterpret_cast<std::uint32_t*>(in.picture.data() + run.first * pitch);
        std::fill(words, words + (run.last - run.first + 1) * std::uint64_t{width}, canvas_rows::untouched_fill);
    }
    if (!b.white_filled) b.white_filled = true;
    // The next frame finds the target made before, and target_of no longer asks for a depth clear.
    if (b.scaled.state == target_made_now) b.scaled.state = target_made_before;
    if (b.larger.state == target_made_now) b.larger.state = target_made_before;
    batches::return_plan(std::move(f.plan));
    return ok();
}

}  // namespace zelk::render::gpu
