// Making and releasing the SDL GPU renderer's objects: the start, the targets, the multisample
// slots, the samplers, the texture cache and the pipelines.
#include "zelk/platform/render/gpu_backend.hpp"

#include <utility>

#include "zelk/platform/render/gpu_shaders.hpp"

namespace zelk::render::gpu {
namespace {

using namespace sdl_gpu;

// These overloads give drop a single name for the handle inside each kind of record.
TextureId id_of(const TextureRecord& r) {
    return r.texture;
}
TransferId id_of(const TransferBufferRecord& r) {
    return r.buffer;
}
BufferId id_of(const VertexBufferRecord& r) {
    return r.buffer;
}
PipelineId id_of(const MadePipeline& r) {
    return r.pipeline;
}

// Releases the record's object, if any, and empties the record.
template <typename Record>
void drop(Device& device, Record& record) {
    // A record without an object is passed over, and emptying the record afterwards means that
    // dropping it twice releases the object once.
    if (const auto id = id_of(record)) device.release(id);
    record = {};
}

// For textures that are drawn into first and read by a shader later.
constexpr std::uint8_t sampled_target = use_sampler | use_colour_target;

// Makes textures in order, all or none: on a failure the ones made are released.
Result<std::vector<TextureRecord>> make_all(Device& device, std::initializer_list<TextureDesc> descs) {
    std::vector<TextureRecord> made;
    for (const TextureDesc& d : descs) {
        auto t = create_texture(device, d.kind, d.width, d.height, d.levels, d.usage);
        if (!t) {
            for (TextureRecord& m : made) drop(device, m);
            return t.error();
        }
        made.push_back(*t);
    }
    return made;
}

// The shaders are needed only while the pipeline is being created, so both are released whether
// that works or not. The result carries either the pipeline or the error.
Result<MadePipeline> pipeline_of(Device& device, Module vertex, Module fragment, const PipelineDesc& desc) {
    const ShaderId vs = create_spirv_shader(device, vertex);
    if (!vs) return device_error(device);
    const ShaderId fs = create_spirv_shader(device, fragment);
    if (!fs) {
        // Read before the vertex shader is released, so a later device call cannot replace the
        // error.
        Error e = device_error(device);
        device.release(vs);
        return e;
    }
    auto made = create_pipeline(device, vs, fs, desc);
    device.release(vs);
    device.release(fs);
    return made;
}

PipelineDesc no_vertex_buffer_desc() {
    PipelineDesc d;  // blending off, no depth target, every channel written, one sample
    return d;
}

// A full-screen pipeline of the fragment module.
Result<MadePipeline> fullscreen(Device& device, Module fragment, std::uint32_t samples = 1) {
    PipelineDesc d = no_vertex_buffer_desc();
    d.sample_count = samples;
    return pipeline_of(device, Module::FullscreenVertex, fragment, d);
}

}  // namespace

// The key's blend, compare and cull numbers are one higher than the ones the description takes. A
// source blend of 0 leaves blending as the description has it by default. The compare and cull
// numbers must be at least 1, because 0 would wrap to 255 in the cast.
PipelineDesc scene_pipeline_desc(const batches::PipelineKey& key, std::uint32_t samples) {
    PipelineDesc d;
    d.vertex_stride = 32;
    // The byte offsets 0, 16, 20 and 24 in a 32-byte vertex are those the OpenGL backend gives its
    // first scene buffer.
    d.attributes = {{0, 0, 1}, {1, 16, 2}, {2, 20, 2}, {3, 24, 0}};
    d.sample_count = samples;
    if (key.source_blend != 0) {
        // Colour and alpha are blended with the same pair of factors.
        d.source_colour = d.source_alpha = static_cast<std::uint8_t>(key.source_blend - 1);
        d.destination_colour = d.destination_alpha = static_cast<std::uint8_t>(key.destination_blend - 1);
    }
    d.colour_kind = 0;
    d.depth_write = key.depth_write;
    d.depth_kind = 1;
    d.depth_compare = static_cast<std::uint8_t>(key.depth_compare - 1);
    d.front_face = 1;
    d.depth_clip = 1;
    d.cull_mode = static_cast<std::uint8_t>(key.cull - 1);
    d.colour_writes = key.colour_write;
    return d;
}

PipelineDesc quad_pipeline_desc() {
    PipelineDesc d;
    // Six floats per corner, as written by quad_vertices: four at offset 0 and the two marks at
    // 16.
    d.vertex_stride = 24;
    d.attributes = {{0, 0, 1}, {1, 16, 0}};
    return d;
}

PipelineDesc picture_pipeline_desc() {
    PipelineDesc d = no_vertex_buffer_desc();
    d.source_colour = 4;       // source alpha
    d.destination_colour = 5;  // one minus source alpha
    // Alpha is added at full weight so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour's factor would give 0.5.
    d.source_alpha = 1;        // one
    d.destination_alpha = 5;
    return d;
}

PipelineDesc compose_pipeline_desc() {
    return no_vertex_buffer_desc();
}

Result<std::unique_ptr<GpuBackend>> start(std::shared_ptr<Device> device) {
    auto backend = std::make_unique<GpuBackend>();
    // Set before anything can fail, because release does nothing for a backend without a device.
    backend->device = device;
    device_flags().anisotropy.store(device->limits().anisotropy);
    device_flags().depth_clamp.store(device->limits().depth_clamp);
    Device& d = *device;
    // Each failure below goes through here. release passes over objects that were never made, so
    // it can clear a backend built only part of the way.
    const auto fail = [&](Error e) -> Result<std::unique_ptr<GpuBackend>> {
        release(*backend);
        return e;
    };
    // Unlike the shaders in pipeline_of, these two stay with the backend, since scene_pipeline
    // makes pipelines from them whenever a new key turns up.
    backend->scene_vertex = create_spirv_shader(d, Module::SceneVertex);
    if (!backend->scene_vertex) return fail(device_error(d));
    backend->scene_fragment = create_spirv_shader(d, Module::SceneFragment);
    if (!backend->scene_fragment) return fail(device_error(d));
    auto picture = pipeline_of(d, Module::FullscreenVertex, Module::PictureFragment, picture_pipeline_desc());
    if (!picture) return fail(picture.error());
    backend->picture = *picture;
    auto compose = fullscreen(d, Module::ComposeFragment);
    if (!compose) return fail(compose.error());
    backend->compose = *compose;
    if (Status s = remake_samplers(*backend, 1); !s) return fail(s.error());
    SamplerDescription clamp = sampler_description(true, true, false, 1);
    backend->linear_clamp = d.create_sampler(clamp);
    if (!backend->linear_clamp) return fail(device_error(d));
    auto white = create_texture(d, PixelKind::Bgra8, 1, 1, 1);
    if (!white) return fail(white.error());
    backend->white = *white;
    // The white texel goes up with the first frame's copy pass (see the frame draw).
    return backend;
}

// The textures are dropped before the reset, because once the mirror is gone their handles are
// lost.
void release_mirror(GpuBackend& b) {
    if (!b.mirror) return;
    drop(*b.device, b.mirror->target);
    if (b.mirror->scratch)
        for (TextureRecord& t : *b.mirror->scratch) drop(*b.device, t);
    b.mirror.reset();
}

void release_stretch(GpuBackend& b) {
    drop(*b.device, b.stretch.target);
    drop(*b.device, b.stretch.download);
    b.stretch = {};
}

// Works on a backend that is only partly built, and a second call finds nothing left to release.
// The device pointer itself is kept.
void release(GpuBackend& b) {
    if (!b.device) return;
    Device& d = *b.device;
    for (TextureRecord* t : {&b.screen_colour, &b.screen_depth, &b.canvas, &b.background, &b.white, &b.scaled.colour,
                             &b.scaled.depth, &b.larger.screen_copy, &b.larger.depth, &b.quads.atlas,
                             &b.check.picture, &b.check.colour, &b.check.depth})
        drop(d, *t);
    for (TextureRecord& t : b.larger.colours) drop(d, t);
    release_mirror(b);
    release_stretch(b);
    for (TransferBufferRecord* t :
         {&b.canvas_upload, &b.background_upload, &b.scene_upload, &b.quads.upload, &b.check.upload})
        drop(d, *t);
    drop(d, b.scene_vertices);
    drop(d, b.quads.vertices);
    // This already takes the pipelines with more than one sample out of the cache. The loop below
    // releases the rest.
    release_multisample_slots(b);
    for (MadePipeline* p : {&b.picture, &b.compose, &b.sharp, &b.quads.pipeline, &b.mirror_reduce}) drop(d, *p);
    for (auto& [key, made] : b.pipelines) drop(d, made);
    b.pipelines.clear();
    for (auto& [key, entry] : b.textures) drop(d, entry.texture);
    b.textures.clear();
    // exchange empties each handle as it is released, so none is left pointing at a released
    // object.
    for (SamplerId& s : b.samplers)
        if (s) d.release(std::exchange(s, {}));
    if (b.linear_clamp) d.release(std::exchange(b.linear_clamp, {}));
    if (b.scene_vertex) d.release(std::exchange(b.scene_vertex, {}));
    if (b.scene_fragment) d.release(std::exchange(b.scene_fragment, {}));
    b.quads.made = false;
    // The widths and heights of these targets are left as they were. The state alone tells the
    // make functions that the textures are gone.
    b.scaled.state = b.larger.state = b.check.state = target_none;
    // Zero sizes keep make_targets from taking its early return, so the next call with a real size
    // makes everything again.
    b.width = b.height = 0;
}

// The whole new set is made before the old one is released. A failure therefore leaves the old
// targets, their size and the generation as they were, at the cost of holding both sets for a
// moment.
Status make_targets(GpuBackend& b, std::uint32_t width, std::uint32_t height) {
    if (b.width == width && b.height == height) return ok();
    Device& d = *b.device;
    auto textures = make_all(d, {{PixelKind::Bgra8, width, height, 1, 1, sampled_target},
                                 {PixelKind::Depth32, width, height, 1, 1, use_depth_target}});
    if (!textures) return textures.error();
    // Four bytes to a pixel: 1920 by 1080 needs 8294400 bytes in each of the two transfer buffers.
    const std::uint32_t bytes = width * height * 4;
    // Takes pointers to whatever has been made so far, so each failure below lists exactly its own
    // leftovers. The last call uses it on the old set.
    const auto release_made = [&](std::vector<TextureRecord*> made, std::vector<TransferBufferRecord*> buffers) {
        for (TextureRecord* t : made) drop(d, *t);
        for (TransferBufferRecord* t : buffers) drop(d, *t);
    };
    auto canvas = create_texture(d, PixelKind::Bgra8, width, height, 1);
    if (!canvas) {
        release_made({&(*textures)[0], &(*textures)[1]}, {});
        return canvas.error();
    }
    auto canvas_upload = create_transfer_buffer(d, bytes);
    if (!canvas_upload) {
        release_made({&(*textures)[0], &(*textures)[1], &*canvas}, {});
        return canvas_upload.error();
    }
    auto background = create_texture(d, PixelKind::Bgra8, width, height, 1);
    if (!background) {
        release_made({&(*textures)[0], &(*textures)[1], &*canvas}, {&*canvas_upload});
        return background.error();
    }
    auto background_upload = create_transfer_buffer(d, bytes);
    if (!background_upload) {
        release_made({&(*textures)[0], &(*textures)[1], &*canvas, &*background}, {&*canvas_upload});
        return background_upload.error();
    }
    // From here nothing can fail, so the old objects can go and the new ones take their places.
    release_made({&b.screen_colour, &b.screen_depth, &b.canvas, &b.background},
                 {&b.canvas_upload, &b.background_upload});
    b.screen_colour = (*textures)[0];
    b.screen_depth = (*textures)[1];
    b.canvas = *canvas;
    b.canvas_upload = *canvas_upload;
    b.background = *background;
    b.background_upload = *background_upload;
    // The new background texture has no picture in it yet.
    b.background_held = false;
    b.width = width;
    b.height = height;
    // The number changes here and in make_larger_targets, and stays the same when the early return
    // finds the sizes unchanged.
    ++b.generation;
    // A new depth texture starts with undefined contents.
    b.clear_depth = true;
    return ok();
}

Status make_scaled_target(GpuBackend& b, std::uint32_t width, std::uint32_t height) {
    // The state is tested along with the size because release resets the state but leaves the old
    // width and height behind.
    if (b.scaled.state != target_none && b.scaled.width == width && b.scaled.height == height) return ok();
    Device& d = *b.device;
    // As in make_targets, the new pair exists before the old one is dropped, so a failure keeps
    // the old pair usable.
    auto made = make_all(d, {{PixelKind::Bgra8, width, height, 1, 1, sampled_target},
                             {PixelKind::Depth32, width, height, 1, 1, use_depth_target}});
    if (!made) return made.error();
    drop(d, b.scaled.colour);
    drop(d, b.scaled.depth);
    b.scaled = {(*made)[0], (*made)[1], target_made_now, width, height};
    return ok();
}

Status make_larger_targets(GpuBackend& b, std::uint32_t width, std::uint32_t height) {
    if (b.larger.state != target_none && b.larger.width == width && b.larger.height == height) return ok();
    Device& d = *b.device;
    // The order matters, as the records are picked out by index below: three colours, the screen's
    // copy, then the depth. The copy has the screen's size, so make_targets must have run first.
    auto made = make_all(d, {{PixelKind::Bgra8, width, height, 1, 1, sampled_target},
                             {PixelKind::Bgra8, width, height, 1, 1, sampled_target},
                             {PixelKind::Bgra8, width, height, 1, 1, sampled_target},
                             {PixelKind::Bgra8, b.width, b.height, 1, 1, sampled_target},
                             {PixelKind::Depth32, width, height, 1, 1, use_depth_target}});
    if (!made) return made.error();
    for (TextureRecord& t : b.larger.colours) drop(d, t);
    drop(d, b.larger.screen_copy);
    drop(d, b.larger.depth);
    b.larger.colours = {(*made)[0], (*made)[1], (*made)[2]};
    b.larger.screen_copy = (*made)[3];
    b.larger.depth = (*made)[4];
    b.larger.state = target_made_now;
    b.larger.width = width;
    b.larger.height = height;
    ++b.generation;
    // The new colours hold nothing from an earlier frame, so there is no kept picture to start
    // from.
    b.kept_present = false;
    return ok();
}

// Run this before asking make_multisample_slot for another sample count. That function compares
// sizes only, and it reuses the copy pipeline it finds.
void release_multisample_slots(GpuBackend& b) {
    Device& d = *b.device;
    for (MultisampleSlot& slot : b.slots) {
        drop(d, slot.colour);
        drop(d, slot.depth);
        slot = {};
    }
    drop(d, b.multisample_copy);
    // erase returns the next entry, so the iterator is moved on by hand only when the entry stays.
    for (auto it = b.pipelines.begin(); it != b.pipelines.end();) {
        if (it->first.samples > 1) {
            drop(d, it->second);
            it = b.pipelines.erase(it);
        } else {
            ++it;
        }
    }
}

Status make_multisample_slot(GpuBackend& b, std::uint32_t kind, std::uint32_t width, std::uint32_t height,
                             std::uint32_t samples) {
    // at throws for a kind outside the slots.
    MultisampleSlot& slot = b.slots.at(kind);
    if (slot.made && slot.width == width && slot.height == height) return ok();
    Device& d = *b.device;
    // One copy pipeline serves all the slots. It is made with the first slot and carries that
    // slot's sample count.
    if (!b.multisample_copy.pipeline) {
        auto copy = fullscreen(d, Module::MultisampleCopyFragment, samples);
        if (!copy) return copy.error();
        b.multisample_copy = *copy;
    }
    auto colour = create_multisample_texture(d, false, width, height, use_colour_target, samples);
    if (!colour) return colour.error();
    auto depth = create_multisample_texture(d, true, width, height, use_depth_target, samples);
    if (!depth) {
        // The colour texture is not in the slot yet, so nothing else would release it.
        drop(d, *colour);
        return depth.error();
    }
    drop(d, slot.colour);
    drop(d, slot.depth);
    slot = {true, *colour, *depth, width, height, true};
    return ok();
}

// The old samplers go first, then the set for the new level is made one by one. A failure returns
// with the samplers made so far still in b.samplers, where release or another call here frees
// them.
Status remake_samplers(GpuBackend& b, std::uint32_t anisotropy) {
    Device& d = *b.device;
    for (SamplerId& s : b.samplers)
        if (s) d.release(std::exchange(s, {}));
    const auto set = sampler_set(anisotropy);
    for (std::size_t i = 0; i < set.size(); ++i) {
        b.samplers[i] = d.create_sampler(set[i]);
        if (!b.samplers[i]) return device_error(d);
    }
    // Recorded only once the whole set exists, so a failed call does not claim the new level.
    b.anisotropy = anisotropy;
    b.current_sampler = 0;
    return ok();
}

// An entry already under the key is replaced and handed back, and its texture is not released
// here: that falls to the caller. Nothing comes back when the key is new.
std::optional<TextureCacheEntry> texture_cache_put(GpuBackend& b, batches::TextureKey key,
                                                   const TextureCacheEntry& entry) {
    auto [at, added] = b.textures.try_emplace(key, entry);
    if (added) return std::nullopt;
    return std::exchange(at->second, entry);
}

// Gives null when the key is absent. The pointer leads into the cache, so it must not be used
// after the entry is erased or the cache cleared.
TextureCacheEntry* texture_cache_find(GpuBackend& b, batches::TextureKey key) {
    auto found = b.textures.find(key);
    return found == b.textures.end() ? nullptr : &found->second;
}

// The sample count is part of the cache key, because the same state drawn with 1 and with 4
// samples needs two pipelines. A failure is not stored, so the next call with that key tries
// again.
Result<MadePipeline> scene_pipeline(GpuBackend& b, const batches::PipelineKey& key, std::uint32_t samples) {
    const PipelineCacheKey cache_key{key, samples};
    if (auto found = b.pipelines.find(cache_key); found != b.pipelines.end()) return found->second;
    auto made = create_pipeline(*b.device, b.scene_vertex, b.scene_fragment, scene_pipeline_desc(key, samples));
    if (!made) return made;
    b.pipelines.emplace(cache_key, *made);
    return made;
}

// Made at the first call and kept in the backend, which goes on owning it: callers must not
// release what they get. After a failure the field stays empty and the next call tries again.
Result<MadePipeline> sharp_pipeline(GpuBackend& b) {
    if (b.sharp.pipeline) return b.sharp;
    auto made = fullscreen(*b.device, Module::SharpFragment);
    if (!made) return made;
    b.sharp = *made;
    return made;
}

// Follows the same rule as sharp_pipeline: one pipeline, made on demand and owned by the backend.
Result<MadePipeline> mirror_reduce_pipeline(GpuBackend& b) {
    if (b.mirror_reduce.pipeline) return b.mirror_reduce;
    auto made = fullscreen(*b.device, Module::MirrorReduceFragment);
    if (!made) return made;
    b.mirror_reduce = *made;
    return made;
}

// Makes a new pipeline at each call and stores it nowhere, so the caller has to keep it and see to
// its release.
Result<MadePipeline> make_quad_pipeline(GpuBackend& b) {
    return pipeline_of(*b.device, Module::QuadVertex, Module::QuadFragment, quad_pipeline_desc());
}

}  // namespace zelk::render::gpu
