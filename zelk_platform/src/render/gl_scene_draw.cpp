/*
 * Draws a whole batch plan with OpenGL ES. The plan's vertices are uploaded once, with second-pass
 * attributes and texture places beside them; then the batches are taken in order, and states,
 * program, uniforms, textures, samplers and scissor are brought in line before each glDrawArrays.
 * Render states and uniforms are sent only where they differ from remembered values. The
 * remembered states start empty on every call, while the uniform values live in the program
 * records and last between calls. kind_of turns a batch into the key under which its program is
 * found or built.
 */
#include "zelk/platform/render/gl_scene_draw.hpp"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_scene_programs.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;
using gl::GLenum;

constexpr GLenum gl_never = 0x0200, gl_front = 0x0404, gl_back = 0x0405;

// Direct3D's blend factor numbers 1 to 12 as the GL's.
GLenum blend_factor(std::uint8_t factor) {
    // The index is the Direct3D number itself: 5 gives 0x0302, GL_SRC_ALPHA, and 6 gives 0x0303,
    // GL_ONE_MINUS_SRC_ALPHA. Entries 1 and 2 are GL_ZERO and GL_ONE, whose values are 0 and 1.
    constexpr std::array<GLenum, 13> table = {1,      0,      1,      0x0300, 0x0301, 0x0302, 0x0303,
                                              0x0304, 0x0305, 0x0306, 0x0307, 0x0308, 0};
    return factor < table.size() ? table[factor] : 1;
}

// Reduces a pass to what changes the shader text. Fields with no effect are kept at one value, so
// that batches that shade alike share a program: an untextured pass ignores its operation, and the
// texture's alpha flag counts only for operations other than 1, 4 and 7, whose mixing takes alpha
// without asking it.
PassKind pass_kind_of(std::uint32_t flags, std::uint32_t operation, std::uint32_t compare, bool no_test) {
    PassKind pass;
    pass.textured = (flags & batches::flag_textured) ? 1 : 0;
    pass.fog = (flags & batches::flag_fog) ? 1 : 0;
    if (pass.textured && (operation == 1 || operation == 7)) pass.mixing = Mixing::texel;
    if (pass.textured && operation == 4) pass.mixing = Mixing::product;
    pass.texel_alpha =
        pass.textured && (flags & batches::flag_alpha) && operation != 1 && operation != 4 && operation != 7 ? 1 : 0;
    // Compare numbers outside 1 to 7 become 0, no test; that includes 8, which in Direct3D always
    // passes.
    pass.alpha_test = compare >= 1 && compare <= 7 && !no_test ? static_cast<std::uint8_t>(compare) : 0;
    return pass;
}

// The scale is a percentage: 101 at 150 is 151.5, which floors to 151 and, in ceil_scaled, rises
// to 152.
std::int64_t floor_scaled(std::int64_t value, std::uint32_t scale) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(value) * scale / 100.0));
}
std::int64_t ceil_scaled(std::int64_t value, std::uint32_t scale) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(value) * scale / 100.0));
}

// Each vertex's texture places: unit and layer of the first texture, then of the second.
std::vector<std::uint16_t> layer_records(const GlState& state, const batches::BatchPlan& plan) {
    // One word a texture, the layer in the high half and the unit in the low half, so layer 3 of a
    // 256 by 256 place is 0x00030001. A texture with no entry in key_places keeps 0, which reads
    // layer 0 of the first array.
    std::vector<std::uint32_t> words(plan.textures.size(), 0);
    for (std::size_t i = 0; i < plan.textures.size(); ++i) {
        const auto& item = plan.textures[i];
        auto place = state.key_places.find({item.texture_id, item.generation});
        if (place == state.key_places.end()) continue;
        const std::uint32_t unit = place->second.width == 256 && place->second.height == 256 ? 1 : 0;
        words[i] = place->second.layer << 16 | unit;
    }
    auto word_of = [&](std::uint32_t index) { return index < words.size() ? words[index] : 0u; };
    std::vector<std::uint16_t> records(plan.vertices.size() * 4, 0);
    // texture_ids packs two indexes into plan.textures for a vertex, the first texture's in the
    // low 16 bits. Vertices beyond its end keep zero records, so the buffer still covers every
    // vertex.
    for (std::size_t v = 0; v < plan.vertices.size() && v < plan.texture_ids.size(); ++v) {
        const std::uint32_t first = word_of(plan.texture_ids[v] & 0xFFFF), second = word_of(plan.texture_ids[v] >> 16);
        records[v * 4 + 0] = static_cast<std::uint16_t>(first & 0xFFFF);
        records[v * 4 + 1] = static_cast<std::uint16_t>(first >> 16);
        records[v * 4 + 2] = static_cast<std::uint16_t>(second & 0xFFFF);
        records[v * 4 + 3] = static_cast<std::uint16_t>(second >> 16);
    }
    return records;
}

void fill_buffer(GlState& state, gl::GLuint buffer, const void* bytes, std::size_t size) {
    gl::bind_array_buffer(state, buffer);
    gl::buffer_data(state, {static_cast<const std::uint8_t*>(bytes), size}, gl::STREAM_DRAW);
}

// The render states sent when they differ from the last batch's.
void follow_states(GlState& state, const batches::PipelineKey& key, const std::optional<batches::PipelineKey>& last) {
    auto& gl = state.gl;
    if (!last || last->cull != key.cull) {
        if (key.cull == 3 || key.cull == 2) {
            gl.glEnable(gl::CULL_FACE);
            gl.glCullFace(key.cull == 3 ? gl_back : gl_front);
        } else {
            gl.glDisable(gl::CULL_FACE);
        }
    }
    // The compare numbers run in the same order as the GL's from GL_NEVER, so 4, less or equal,
    // becomes 0x0203. The clamp keeps a number outside 1 to 8 within the GL's range.
    if (!last || last->depth_compare != key.depth_compare)
        gl.glDepthFunc(gl_never + static_cast<GLenum>(std::clamp<int>(key.depth_compare, 1, 8) - 1));
    if (!last || last->depth_write != key.depth_write) gl.glDepthMask(key.depth_write ? 1 : 0);
    if (!last || last->source_blend != key.source_blend || last->destination_blend != key.destination_blend) {
        if (key.source_blend == 0) {
            gl.glDisable(gl::BLEND);
        } else {
            gl.glEnable(gl::BLEND);
            gl.glBlendFunc(blend_factor(key.source_blend), blend_factor(key.destination_blend));
        }
    }
    if (!last || last->colour_write != key.colour_write) {
        const auto on = static_cast<gl::GLboolean>(key.colour_write ? 1 : 0);
        gl.glColorMask(on, on, on, on);
    }
}

// The program's uniforms, each sent only when it has no value yet or another.
void follow_uniforms(GlState& state, gl::SceneProgram& program, const batches::Batch& batch, std::uint32_t width,
                     std::uint32_t height) {
    auto& gl = state.gl;
    const std::array<float, 2> size{static_cast<float>(width), static_cast<float>(height)};
    // glUniform calls act on the program in use, so this one must have been made current first.
    // The GL keeps uniforms per program, which is why the sent values are remembered in its record
    // and not per draw.
    if (program.size_value != size) {
        gl.glUniform2f(program.size, size[0], size[1]);
        program.size_value = size;
    }
    if (program.fog_colour_value != batch.fog_colour) {
        gl.glUniform4fv(program.fog_colour, 1, batch.fog_colour.data());
        program.fog_colour_value = batch.fog_colour;
    }
    if (program.alpha_reference_value != batch.alpha_reference) {
        gl.glUniform1f(program.alpha_reference, batch.alpha_reference);
        program.alpha_reference_value = batch.alpha_reference;
    }
    if (batch.second.textured == batches::no_second_pass) return;
    if (program.fog_colour2_value != batch.second.fog_colour) {
        gl.glUniform4fv(program.fog_colour2, 1, batch.second.fog_colour.data());
        program.fog_colour2_value = batch.second.fog_colour;
    }
    if (program.alpha_reference2_value != batch.second.alpha_reference) {
        gl.glUniform1f(program.alpha_reference2, batch.second.alpha_reference);
        program.alpha_reference2_value = batch.second.alpha_reference;
    }
}

std::uint32_t sampler_index(std::uint8_t mipmapped, std::uint8_t clamp, std::uint8_t linear) {
    return (mipmapped ? 4u : 0u) + (clamp ? 2u : 0u) + (linear ? 1u : 0u);
}

}  // namespace

// Fields of an absent second pass keep their defaults, so equal first passes give equal keys. Only
// the first pass heeds no_alpha_test.
ShaderKind kind_of(const batches::Batch& batch) {
    ShaderKind kind;
    kind.first = pass_kind_of(batch.flags, batch.texture_blend, batch.alpha_compare, batch.no_alpha_test != 0);
    if (batch.second.textured != batches::no_second_pass) {
        kind.has_second = 1;
        kind.second = pass_kind_of(batch.second.flags, batch.second.texture_blend, batch.second.alpha_compare, false);
        kind.second_adds = batch.second.pass_kind == 2 ? 1 : 0;
    }
    return kind;
}

// Turns a clip box with y downwards into the GL's x, y, width and height from the lower left.
// Edges round outwards, so no partly covered pixel is lost. A frame 600 high at 150 percent with
// the clip {11, 21, 101, 201} has a scaled height of 900 and gives x 16, y 900 - 302 = 598, width
// 152 - 16 = 136 and height 302 - 31 = 271.
std::array<std::int32_t, 4> scaled_scissor(std::array<std::int32_t, 4> clip, std::uint32_t frame_height,
                                           std::uint32_t scale) {
    const std::int64_t scaled_height = ceil_scaled(frame_height, scale);
    const std::int64_t x = floor_scaled(clip[0], scale);
    const std::int64_t bottom = ceil_scaled(clip[3], scale);
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(scaled_height - bottom),
            static_cast<std::int32_t>(ceil_scaled(clip[2], scale) - x),
            static_cast<std::int32_t>(bottom - floor_scaled(clip[1], scale))};
}

void draw(GlState& state, const batches::BatchPlan& plan, std::uint32_t width, std::uint32_t height,
          std::uint32_t scale) {
    auto& gl = state.gl;
    auto& objects = state.objects;
    const std::size_t count = plan.vertices.size();
    const std::vector<std::uint16_t> layers = layer_records(state, plan);
    std::vector<batches::SecondAttributes> seconds = plan.second_attributes;
    // The plan may hold fewer second attributes than vertices; the padding gives the attribute
    // buffer an entry for each vertex that is drawn.
    seconds.resize(count);
    gl::bind_vertex_array(state, objects.vertex_arrays[1]);
    fill_buffer(state, objects.scene_buffers[0], plan.vertices.data(), count * sizeof(draw_calls::ScreenVertex));
    fill_buffer(state, objects.scene_buffers[1], seconds.data(), count * sizeof(batches::SecondAttributes));
    fill_buffer(state, objects.scene_buffers[2], layers.data(), layers.size() * sizeof(std::uint16_t));
    gl.glEnable(gl::DEPTH_TEST);

    const std::uint32_t cuts = gpu_cuts().load();
    std::optional<batches::PipelineKey> last_states;
    std::optional<ShaderKind> last_kind;
    std::size_t program_index = 0;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> first_size, second_size;
    std::optional<std::uint32_t> first_sampler;
    bool scissoring = false;
    std::uint64_t plain_draws = 0, program_changes = 0;
    for (const batches::Batch& batch : plan.batches) {
        const batches::PipelineKey states = batch.key();
        if (!last_states || !(*last_states == states)) follow_states(state, states, last_states);
        last_states = states;

        const ShaderKind kind = kind_of(batch);
        if (!last_kind || !(*last_kind == kind)) {
            // A kind seen before comes from the cache; a new one is compiled and linked here, and
            // a failure ends in panic. The index is kept because it stays good when a later build
            // adds to scene_programs.
            auto made = gl::build_scene_programs(state, cuts, kind);
            if (!made) panic(made.error().text);
            program_index = *made;
            gl.glUseProgram(objects.scene_programs[program_index].program);
            last_kind = kind;
            ++program_changes;
        }
        follow_uniforms(state, objects.scene_programs[program_index], batch, width, height);

        auto size_of = [&](std::uint32_t index) -> std::pair<std::uint64_t, std::uint64_t> {
            if (index >= plan.textures.size()) return {128, 128};
            return {plan.textures[index].width, plan.textures[index].height};
        };
        if (kind.has_second && kind.second.textured) {
            const auto size = size_of(batch.second.texture_index);
            // Arrays are bound by texture size, so a batch whose texture has the same size needs
            // no new binding; the layer comes with the vertices.
            if (second_size != size) {
                gl::bind_array_textures(state, 2, static_cast<std::uint32_t>(size.first),
                                        static_cast<std::uint32_t>(size.second));
                second_size = size;
            }
            const gl::GLuint sampler =
                objects.samplers[sampler_index(batch.second.mip_levels, batch.second.clamp, batch.second.linear_filter)];
            // Both units of the pair get the sampler, since the fragment shader reads both arrays
            // and picks one afterwards.
            gl.glBindSampler(2, sampler);
            gl.glBindSampler(3, sampler);
            gl::active_texture(state, 0);
        }
        if (kind.first.textured) {
            const auto size = size_of(batch.texture_index);
            if (first_size != size) {
                gl::bind_array_textures(state, 0, static_cast<std::uint32_t>(size.first),
                                        static_cast<std::uint32_t>(size.second));
                gl::active_texture(state, 0);
                first_size = size;
            }
        }
        const std::uint32_t sampler = sampler_index(batch.mip_levels, batch.clamp, batch.linear_filter);
        if (first_sampler != sampler) {
            gl.glBindSampler(0, objects.samplers[sampler]);
            gl.glBindSampler(1, objects.samplers[sampler]);
            first_sampler = sampler;
        }
        if (batch.clip_kind != 0) {
            if (!scissoring) gl.glEnable(gl::SCISSOR_TEST);
            scissoring = true;
            const auto box = scaled_scissor({batch.clip_x0, batch.clip_y0, batch.clip_x1, batch.clip_y1}, height, scale);
            gl.glScissor(box[0], box[1], box[2], box[3]);
        } else if (scissoring) {
            gl.glDisable(gl::SCISSOR_TEST);
            scissoring = false;
        }
        {
            // The range is checked against the extent before the GL sees it, and the braces end
            // the hold before the draw call.
            gl::ExtentHold extent(state);
            Status fits = gpu_extent::draw_extent(*extent, static_cast<std::int32_t>(batch.first_vertex),
                                                  static_cast<std::int32_t>(batch.vertex_count));
            if (!fits) gl::refuse(fits.error().text);
        }
        gl.glDrawArrays(gl::TRIANGLES, static_cast<std::int32_t>(batch.first_vertex),
                        static_cast<std::int32_t>(batch.vertex_count));
        if (batch.clip_kind == 0 && kind.first.alpha_test == 0 && (!kind.has_second || kind.second.alpha_test == 0))
            ++plain_draws;
    }
    GlStats& stats = gl_stats();
    stats.draws.fetch_add(plan.batches.size());
    stats.plain_draws.fetch_add(plain_draws);
    stats.program_changes.fetch_add(program_changes);
    if (scissoring) gl.glDisable(gl::SCISSOR_TEST);
    // A bound sampler object overrides the parameters of whatever texture its unit holds, so
    // leaving one would change later draws that use these units. The depth, blend, cull and colour
    // mask states stay as the last batch set them.
    for (gl::GLuint unit = 0; unit < 4; ++unit) gl.glBindSampler(unit, 0);
}

}  // namespace zelk::render::gles
