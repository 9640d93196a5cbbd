/*
 * Draws a frame into an offscreen target made of frame_textures[0] and a depth buffer. draw_frame
 * first brings the data over (target size, textures, canvas rows, atlas blocks, background, quad
 * vertices), then draws the 2D layers and after them the scene steps. Sizes, ring positions and a
 * due depth clear are kept in GlState between frames. The upload helpers take their size from
 * state.frame_width and frame_height, so fit_frame_target has to run before them. Once drawing is
 * done, the draw list and the batch plan are given back.
 */
#include "zelk/platform/render/gl_frame.hpp"

#include <atomic>
#include <chrono>
#include <span>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gl_scene_draw.hpp"
#include "zelk/platform/render/gl_slow_steps.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_targets.hpp"
#include "zelk/platform/render/gl_texture_groups.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;

// Atomic, so one thread may store the callback while another draws. As long as it is null,
// draw_frame skips the hand-back.
std::atomic<FrameBuffersReturn>& frame_buffers_return() {
    static std::atomic<FrameBuffersReturn> give_back{nullptr};
    return give_back;
}

// Acts on the texture bound to the active unit. A new GL texture starts with a minification filter
// that wants mipmaps; with only level 0 defined and no sampler bound it would count as incomplete
// when drawn.
void nearest_filters(GlState& state) {
    state.gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<gl::GLint>(gl::NEAREST));
    state.gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<gl::GLint>(gl::NEAREST));
}

// The frame target's colour texture and depth buffer redefined when the frame brings another size.
void fit_frame_target(GlState& state, std::uint32_t width, std::uint32_t height) {
    if (width == state.frame_width && height == state.frame_height) return;
    auto& gl = state.gl;
    auto& objects = state.objects;
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, objects.frame_textures[0]);
    gl::create_texture_2d(state, w, h, std::nullopt);
    nearest_filters(state);
    gl.glBindRenderbuffer(gl::RENDERBUFFER, objects.render_buffer);
    gl.glRenderbufferStorage(gl::RENDERBUFFER, gl::DEPTH_COMPONENT24, w, h);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, objects.frame_buffers[0]);
    gl.glFramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D, objects.frame_textures[0], 0);
    gl.glFramebufferRenderbuffer(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::RENDERBUFFER, objects.render_buffer);
    if (gl.glCheckFramebufferStatus(gl::FRAMEBUFFER) != gl::FRAMEBUFFER_COMPLETE)
        panic("the frame buffer object is not complete");
    state.frame_width = width;
    state.frame_height = height;
    // New depth storage holds undefined values, so prepare_frame_target must clear it before the
    // scene tests against it.
    state.keep.depth_clear_due = true;
}

std::uint32_t run_rows(const CanvasRun& run) {
    // Both ends are included: rows 10 to 14 make 5. A run that ends before it starts gives 0
    // instead of wrapping round to a huge unsigned number.
    return run.last_row >= run.first_row ? run.last_row - run.first_row + 1 : 0;
}

// The runs written into the canvas ring's next texture; that texture.
gl::GLuint upload_canvas_rows(GlState& state, const std::vector<CanvasRun>& runs) {
    const auto started = StepClock::now();
    std::uint64_t bytes = 0;
    // Leaves the texture bound on unit 0, which the writes below rely on. Rows outside the runs
    // keep what an earlier use of this ring texture left there, so draw_2d_under must show the
    // rows of the runs and no others.
    const gl::GLuint texture = next_canvas_texture(state, state.frame_width, state.frame_height);
    for (const CanvasRun& run : runs) {
        if (run.last_row < run.first_row) gl::refuse("a canvas run that ends before it starts");
        gl::texture_sub_image(state, 0, static_cast<std::int32_t>(run.first_row),
                              static_cast<std::int32_t>(state.frame_width), static_cast<std::int32_t>(run_rows(run)),
                              std::span<const std::uint8_t>(run.bytes));
        bytes += run.bytes.size();
    }
    log_slow_step("canvas rows", started, bytes);
    return texture;
}

// A new background picture goes into the pair's texture that is not shown, which becomes the
// shown one; both are redefined when the frame size changed.
void upload_background(GlState& state, const GlBackground& background) {
    // Only change 2 with a picture uploads anything. Another non-zero change makes draw_2d_under
    // show the picture kept from before.
    if (background.change != 2 || !background.picture) return;
    const auto started = StepClock::now();
    auto& keep = state.keep;
    const std::pair size{state.frame_width, state.frame_height};
    const auto w = static_cast<std::int32_t>(size.first), h = static_cast<std::int32_t>(size.second);
    gl::active_texture(state, 0);
    if (keep.background_size != size) {
        // Both textures are redefined together, since one size is kept for the pair; the one not
        // filled below has no picture until its turn comes.
        for (gl::GLuint texture : state.objects.texture_pair) {
            gl::bind_texture_2d(state, texture);
            gl::create_texture_2d(state, w, h, std::nullopt);
            nearest_filters(state);
        }
        keep.background_size = size;
    }
    // Swaps between 0 and 1. The current index moves only after the upload, so it points at a
    // filled texture.
    const std::uint32_t next = 1 - keep.background_current;
    gl::bind_texture_2d(state, state.objects.texture_pair[next]);
    const std::vector<std::uint8_t>& picture = *background.picture;
    // Takes the smaller of the two lengths, so the span cannot run past the end of the picture.
    const std::size_t whole = std::min<std::size_t>(picture.size(), background.bytes);
    gl::texture_sub_image(state, 0, 0, w, h, std::span<const std::uint8_t>(picture.data(), whole));
    keep.background_current = next;
    log_slow_step("background", started, whole);
}

// The pixel blocks the quads read: glyph cells into the atlas, palettes into the palettes.
void upload_atlas(GlState& state, const std::vector<PixelBlock>& blocks) {
    if (blocks.empty()) return;
    const auto started = StepClock::now();
    std::uint64_t bytes = 0;
    gl::active_texture(state, 0);
    for (const PixelBlock& block : blocks) {
        const auto& w = block.words;
        gl::bind_texture_2d(state, block.kind() == BlockKind::Palette ? state.objects.palettes : state.objects.atlas);
        // Words 0 and 1 give the block's position, words 3 and 4 its width and height.
        gl::texture_sub_image(state, static_cast<std::int32_t>(w[0]), static_cast<std::int32_t>(w[1]),
                              static_cast<std::int32_t>(w[3]), static_cast<std::int32_t>(w[4]),
                              std::span<const std::uint8_t>(block.bytes));
        bytes += block.bytes.size();
    }
    log_slow_step("atlas", started, bytes);
}

void upload_quad_vertices(GlState& state, const std::vector<gpu::QuadVertex>& vertices) {
    // With no vertices the buffer keeps its old contents; draw_2d_under skips draw_quads in the
    // same case, so they are not drawn again.
    if (vertices.empty()) return;
    const auto started = StepClock::now();
    gl::bind_vertex_array(state, state.objects.quad_vertex_array);
    gl::bind_array_buffer(state, state.objects.quad_buffer);
    const std::size_t bytes = vertices.size() * sizeof(gpu::QuadVertex);
    gl::buffer_data(state, {reinterpret_cast<const std::uint8_t*>(vertices.data()), bytes}, gl::STREAM_DRAW);
    log_slow_step("quad vertices", started, bytes);
}

// The 2D quads over the frame, from the atlas and the palettes.
void draw_quads(GlState& state, std::size_t count) {
    auto& gl = state.gl;
    auto& objects = state.objects;
    gl.glUseProgram(objects.quad_program);
    gl.glUniform2f(objects.quad_size, static_cast<float>(state.frame_width), static_cast<float>(state.frame_height));
    gl::active_texture(state, 1);
    gl::bind_texture_2d(state, objects.palettes);
    // Sampler 0 means no sampler object, so the texture's own filters apply.
    gl.glBindSampler(1, 0);
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, objects.atlas);
    gl.glBindSampler(0, 0);
    gl::bind_vertex_array(state, objects.quad_vertex_array);
    {
        // The braces end the hold before the draw call. The check asks whether vertices 0 to count
        // fit what the bound vertex array can supply, and a misfit is refused before GL sees it.
        gl::ExtentHold extent(state);
        Status fits = gpu_extent::draw_extent(*extent, 0, static_cast<std::int32_t>(count));
        if (!fits) gl::refuse(fits.error().text);
    }
    gl.glDrawArrays(gl::TRIANGLES, 0, static_cast<std::int32_t>(count));
    // Later fullscreen draws expect this vertex array, the same one plain_drawing_state binds.
    gl::bind_vertex_array(state, objects.vertex_arrays[0]);
}

void draw_overlay(GlState& state, gl::GLuint texture) {
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, texture);
    state.gl.glBindSampler(0, 0);
    gl::draw_fullscreen_program(state, state.objects.overlay, false, std::nullopt);
}

// The frame target bound at the frame's size (a quarter of it under the half cut), its depth
// cleared when due.
void prepare_frame_target(GlState& state, std::uint32_t cuts) {
    auto& gl = state.gl;
    plain_drawing_state(state);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
    auto w = static_cast<std::int32_t>(state.frame_width), h = static_cast<std::int32_t>(state.frame_height);
    // A 1280x720 frame is drawn into 640x360; an odd side loses its half pixel.
    if (cut_on(cuts, GpuCut::half)) {
        w /= 2;
        h /= 2;
    }
    gl.glViewport(0, 0, w, h);
    if (state.keep.depth_clear_due) {
        // glClear obeys the depth mask, so with depth writes off the clear would do nothing. It
        // obeys the scissor too, which plain_drawing_state has already turned off.
        gl.glDepthMask(1);
        gl.glClearDepthf(1.0f);
        gl.glClear(gl::DEPTH_BUFFER_BIT);
        state.keep.depth_clear_due = false;
    }
}

// The retained background, the canvas rows blended over it (each run scissored to its rows),
// then the 2D quads.
void draw_2d_under(GlState& state, const command::Frame& command, std::optional<gl::GLuint> canvas) {
    auto& gl = state.gl;
    const request::Frame& frame = command.frame;
    if (frame.background.change != 0) {
        // Only upload_background updates background_size. After a resize, the first frame that
        // shows a background must therefore bring a new picture, or this panics.
        if (state.keep.background_size != std::pair{state.frame_width, state.frame_height})
            panic("the retained background is not of the screen's size");
        draw_overlay(state, state.objects.texture_pair[state.keep.background_current]);
    }
    if (canvas) {
        gl.glEnable(gl::SCISSOR_TEST);
        gl.glEnable(gl::BLEND);
        gl.glBlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
        for (const CanvasRun& run : frame.runs) {
            const auto rows = static_cast<std::int32_t>(run_rows(run));
            // GL counts scissor rows from the bottom, the runs from the top. In a frame 480 high,
            // rows 10 to 14 give y = 480 - 14 - 1 = 465 and a height of 5.
            gl.glScissor(0,
                         static_cast<std::int32_t>(state.frame_height) - static_cast<std::int32_t>(run.last_row) - 1,
                         static_cast<std::int32_t>(state.frame_width), rows);
            // The draw covers the whole frame each time; the scissor is what limits it to this
            // run.
            draw_overlay(state, *canvas);
        }
        gl.glDisable(gl::SCISSOR_TEST);
        gl.glDisable(gl::BLEND);
    }
    if (!command.quad_vertices.empty()) draw_quads(state, command.quad_vertices.size());
}

}  // namespace

void follow_anisotropy(GlState& state, std::uint32_t option) {
    const std::uint32_t level = gpu::anisotropy_level(option, state.anisotropy_supported);
    // The samplers are rebuilt only when the resulting level changes, not whenever the option
    // does: two options that come to the same level cost nothing.
    if (level == state.anisotropy) return;
    state.anisotropy = level;
    gl::make_samplers(state, state.objects.samplers);
}

void set_frame_buffers_return(FrameBuffersReturn give_back) {
    frame_buffers_return().store(give_back);
}

// Updates the caller's copy and returns a log line when the cuts differ from it, so a change is
// reported once and not on each frame. When the last cut goes off, the line ends in "none".
std::optional<std::string> cuts_change(std::uint32_t& copy, std::uint32_t cuts) {
    if (cuts == copy) return std::nullopt;
    copy = cuts;
    std::string names;
    for (const CutEntry& entry : cut_table) {
        if (!cut_on(cuts, entry.cut)) continue;
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return "render: GPU cuts now on: " + (names.empty() ? std::string("none") : names);
}

// Gives a pass a known start whatever the one before left on. Scissor and colour mask matter to
// clears as well as draws, so callers run this before clearing. The depth mask is not touched.
void plain_drawing_state(GlState& state) {
    auto& gl = state.gl;
    gl.glDisable(gl::DEPTH_TEST);
    gl.glDisable(gl::BLEND);
    gl.glDisable(gl::CULL_FACE);
    gl.glDisable(gl::SCISSOR_TEST);
    gl.glColorMask(1, 1, 1, 1);
    gl::bind_vertex_array(state, state.objects.vertex_arrays[0]);
}

gl::GLuint next_canvas_texture(GlState& state, std::uint32_t width, std::uint32_t height) {
    auto& keep = state.keep;
    // The position runs 0 to 3 and picks frame_textures[1] to [4], because [0] is the frame
    // target's colour. After 3 it returns to 0, so a texture is reused on the fourth call after
    // its last use.
    keep.canvas_position = (keep.canvas_position + 1) % 4;
    const gl::GLuint texture = state.objects.frame_textures[1 + keep.canvas_position];
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, texture);
    const std::pair size{width, height};
    // Each ring texture remembers its own size, as canvas frames and shown pictures take turns in
    // the ring and may differ.
    if (keep.canvas_sizes[keep.canvas_position] != size) {
        gl::create_texture_2d(state, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                              std::nullopt);
        nearest_filters(state);
        keep.canvas_sizes[keep.canvas_position] = size;
    }
    return texture;
}

void draw_frame(GlState& state, command::Frame& command) {
    request::Frame& frame = command.frame;
    // Set by the first frame since the last present, which reads it for its timing and then resets
    // it.
    if (!state.frame_opened) state.frame_opened = std::chrono::steady_clock::now();
    gl_stats().frames.fetch_add(1);
    if (!frame.runs.empty()) gl_stats().frames_with_rows.fetch_add(1);
    const std::uint32_t cuts = gpu_cuts().load();
    if (auto line = cuts_change(state.keep.cuts, cuts)) logfile::write_program_line(*line);
    follow_anisotropy(state, frame.anisotropy);
    // A frame without area draws nothing, but its buffers are still given back below.
    if (frame.width != 0 && frame.height != 0) {
        fit_frame_target(state, frame.width, frame.height);
        upload_textures(state, frame.uploads);
        follow_mip_requests(state, command.plan);
        std::optional<gl::GLuint> canvas;
        if (!frame.runs.empty()) canvas = upload_canvas_rows(state, frame.runs);
        upload_atlas(state, frame.written.blocks);
        upload_background(state, frame.background);
        upload_quad_vertices(state, command.quad_vertices);
        prepare_frame_target(state, cuts);
        // Cuts skip the drawing and not the uploads above, so the atlas and the kept background
        // are up to date when a cut is lifted.
        if (!cut_on(cuts, GpuCut::two_d)) draw_2d_under(state, command, canvas);
        if (!command.plan.batches.empty() && !cut_on(cuts, GpuCut::scene))
            draw_scene_steps(state, frame, command.plan, cut_on(cuts, GpuCut::half));
    }
    // Moves the drawing out, so it has to come after draw_scene_steps, which still reads the
    // frame.
    if (FrameBuffersReturn give_back = frame_buffers_return().load()) give_back(std::move(frame.drawing));
    batches::return_plan(std::move(command.plan));
    frame.uploads.clear();
}

}  // namespace zelk::render::gles
