/*
 * Draws one frame's scene, either straight into the frame's own frame buffer or through a scaled,
 * larger or multisampled target. draw_scene_steps picks the mode from the scale settings, makes
 * the target it needs, and passes the steps from gpu::frame_steps in order to carry_out_step,
 * which copies, composes or draws. Objects and flags persist in GlState between frames. In a
 * TargetState, none means the GL names are not generated yet, clear_due means the depth must be
 * cleared before the next drawing, and ready means that was done. A target must be made before a
 * step names it, or the code panics.
 */
#include "zelk/platform/render/gl_targets.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_scene_draw.hpp"
#include "zelk/platform/render/gl_sources.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/platform/render/renderer_limits.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;
using gl::GLuint;
using gl::TargetState;
using gpu::FrameStep;
using gpu::StepFilter;
using gpu::StepKind;
using gpu::TargetMode;

// A colour texture of the size: nearest filters, or linear and clamped.
void define_colour(GlState& state, GLuint texture, std::uint32_t width, std::uint32_t height, bool linear) {
    auto& gl = state.gl;
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, texture);
    gl::create_texture_2d(state, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), std::nullopt);
    // Neither filter reads mip levels, so level 0 alone is enough to sample the texture. The
    // clamping below applies to both filters; with linear it keeps samples at one edge from mixing
    // in the opposite edge.
    const auto filter = static_cast<gl::GLint>(linear ? gl::LINEAR : gl::NEAREST);
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
    gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<gl::GLint>(gl::CLAMP_TO_EDGE));
}

// Joins the textures and buffers to the frame buffer object and panics with the given text if GL
// calls the result incomplete. The frame buffer stays bound afterwards. Without a depth value the
// depth attachment is left as it was, which is how the larger target's third buffer goes without
// depth.
void attach(GlState& state, GLuint frame_buffer, GLuint colour, std::optional<GLuint> depth,
            std::string_view incomplete) {
    auto& gl = state.gl;
    gl.glBindFramebuffer(gl::FRAMEBUFFER, frame_buffer);
    gl.glFramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D, colour, 0);
    if (depth) gl.glFramebufferRenderbuffer(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::RENDERBUFFER, *depth);
    if (gl.glCheckFramebufferStatus(gl::FRAMEBUFFER) != gl::FRAMEBUFFER_COMPLETE) panic(std::string(incomplete));
}

// Gives the render buffer new storage under the same name. Its old contents are lost, so both
// callers set their target to clear_due afterwards.
void depth_storage(GlState& state, GLuint depth, std::uint32_t width, std::uint32_t height) {
    state.gl.glBindRenderbuffer(gl::RENDERBUFFER, depth);
    state.gl.glRenderbufferStorage(gl::RENDERBUFFER, gl::DEPTH_COMPONENT24, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height));
}

// A target a step names: its frame buffer object, colour texture, drawn size and depth state.
struct StepTarget {
    // The frame buffer and texture are borrowed names: GlState owns them, and copying a StepTarget
    // copies no GL object.
    GLuint frame_buffer = 0, colour = 0;
    // The part in use, which serves as viewport and blit rectangle. For the small target it can
    // differ from the allocated size below.
    std::uint32_t width = 0, height = 0;
    TargetState* state = nullptr;  // none for the frame target, whose flag is the keep's
    std::uint32_t full_width = 0, full_height = 0;  // as allocated
    std::uint32_t set = 0;                          // its multisample set
};

// Looks up target 0 (the frame), 1 (the small target) or any other number (the larger target). The
// index matters only for the larger one, where 0 and 1 choose between its two scene pictures; its
// third buffer cannot be reached this way and is addressed directly by the Keep step. The last
// value of each result picks the multisample set: the frame and the small target share set 0, the
// larger pictures use set 1.
StepTarget step_target(GlState& state, std::uint64_t target, std::uint64_t index) {
    switch (target) {
        case 0: return {state.objects.frame_buffers[0], state.objects.frame_textures[0], state.frame_width,
                        state.frame_height, nullptr, state.frame_width, state.frame_height, 0};
        case 1:
            if (state.small.state == TargetState::none) panic("made before");
            return {state.small.frame_buffer, state.small.colour, state.small.drawn_width, state.small.drawn_height,
                    &state.small.state, state.small.width, state.small.height, 0};
        default:
            if (state.larger.state == TargetState::none) panic("made before");
            if (index > 1) panic("a larger target past A and B");
            return {state.larger.frame_buffers[index], state.larger.colours[index], state.larger.width,
                    state.larger.height, &state.larger.state, state.larger.width, state.larger.height, 1};
    }
}

// Binds the target with its drawn size as the viewport; its depth cleared when due.
void bind_step_target(GlState& state, const StepTarget& target) {
    auto& gl = state.gl;
    gl.glBindFramebuffer(gl::FRAMEBUFFER, target.frame_buffer);
    gl.glViewport(0, 0, static_cast<std::int32_t>(target.width), static_cast<std::int32_t>(target.height));
    // The frame has no TargetState of its own, so its null pointer sends both this test and the
    // reset below to the keep's flag.
    const bool due = target.state ? *target.state == TargetState::clear_due : state.keep.depth_clear_due;
    if (!due) return;
    // glClear obeys the depth mask, so with the mask off the clear would leave the old depth in
    // place.
    gl.glDepthMask(1);
    gl.glClearDepthf(1.0f);
    gl.glClear(gl::DEPTH_BUFFER_BIT);
    // Lowering the flag makes later steps in the same target keep the depth drawn so far, until
    // mark_targets_depth_due or a remake raises it again.
    if (target.state)
        *target.state = TargetState::ready;
    else
        state.keep.depth_clear_due = false;
}

// Copies colour only, from corner to corner, stretching when the sizes differ. Both frame buffer
// bindings are 0 on return, so a caller that goes on drawing must bind its target and set the
// viewport again.
void blit(GlState& state, GLuint from, std::uint32_t from_width, std::uint32_t from_height, GLuint to,
          std::uint32_t to_width, std::uint32_t to_height, bool linear) {
    auto& gl = state.gl;
    // The scissor test also cuts blits, so a rectangle left from earlier drawing would let only
    // part of the picture through.
    gl.glDisable(gl::SCISSOR_TEST);
    gl.glBindFramebuffer(gl::READ_FRAMEBUFFER, from);
    gl.glBindFramebuffer(gl::DRAW_FRAMEBUFFER, to);
    gl.glBlitFramebuffer(0, 0, static_cast<std::int32_t>(from_width), static_cast<std::int32_t>(from_height), 0, 0,
                         static_cast<std::int32_t>(to_width), static_cast<std::int32_t>(to_height),
                         gl::COLOR_BUFFER_BIT, linear ? gl::LINEAR : gl::NEAREST);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, 0);
}

// Enlarges the small target's picture into the frame with a shader instead of a blit. The program
// and its uniform location are made on first use and kept in state.later for the following frames.
void sharp_into_frame(GlState& state, const StepTarget& small) {
    auto& later = state.later;
    if (!later.sharp.program) {
        later.sharp = make_later_program(state, gl_sources::sharp_fragment, "sharp");
        later.sharp_sizes = gl::uniform_location(state, later.sharp.program, "sizes");
    }
    auto& gl = state.gl;
    plain_drawing_state(state);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
    gl.glViewport(0, 0, static_cast<std::int32_t>(state.frame_width), static_cast<std::int32_t>(state.frame_height));
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, small.colour);
    // With sampler 0 the texture's own filters count; a sampler object left on the unit would
    // override them.
    gl.glBindSampler(0, 0);
    gl.glUseProgram(later.sharp.program);
    // The shader gets the frame size first, then the drawn size of the small target, not its
    // allocated size.
    const std::array<float, 4> sizes{static_cast<float>(state.frame_width), static_cast<float>(state.frame_height),
                                     static_cast<float>(small.width), static_cast<float>(small.height)};
    gl.glUniform4fv(later.sharp_sizes, 1, sizes.data());
    gl::draw_fullscreen_program(state, later.sharp, false, std::nullopt);
}

// Draws the composite of larger picture high into larger picture into. The two must differ, since
// high is bound for reading while into is drawn to.
void menu_composite_into(GlState& state, std::uint32_t into, std::uint32_t high) {
    const StepTarget target = step_target(state, 2, into);
    bind_menu_composite(state, high);
    state.gl.glBindFramebuffer(gl::FRAMEBUFFER, target.frame_buffer);
    state.gl.glViewport(0, 0, static_cast<std::int32_t>(target.width), static_cast<std::int32_t>(target.height));
    gl::draw_fullscreen_program(state, state.objects.present[2], true, gl::Fit{{0.0f, 0.0f, 1.0f, 1.0f}, true});
}

// The set made, or remade at another size or sample count.
gl::MultisampleSet& fit_multisample_set(GlState& state, std::uint32_t index, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t samples) {
    // The reference points into GlState, so the size and state written here last beyond the call.
    // An index past the array throws.
    gl::MultisampleSet& set = state.multisample_sets.at(index);
    auto& gl = state.gl;
    // GL names are generated once; a later change of size or sample count only gives them new
    // storage. A matching set returns early with its depth state untouched, so depth from earlier
    // steps survives.
    if (set.state == TargetState::none) {
        gl.glGenFramebuffers(1, &set.frame_buffer);
        gl.glGenRenderbuffers(1, &set.colour);
        gl.glGenRenderbuffers(1, &set.depth);
    } else if (set.width == width && set.height == height && set.samples == samples) {
        return set;
    }
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    const auto n = static_cast<std::int32_t>(samples);
    gl.glBindRenderbuffer(gl::RENDERBUFFER, set.colour);
    gl.glRenderbufferStorageMultisample(gl::RENDERBUFFER, n, gl::RGBA8, w, h);
    gl.glBindRenderbuffer(gl::RENDERBUFFER, set.depth);
    gl.glRenderbufferStorageMultisample(gl::RENDERBUFFER, n, gl::DEPTH_COMPONENT24, w, h);
    gl.glBindFramebuffer(gl::FRAMEBUFFER, set.frame_buffer);
    gl.glFramebufferRenderbuffer(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::RENDERBUFFER, set.colour);
    gl.glFramebufferRenderbuffer(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::RENDERBUFFER, set.depth);
    if (gl.glCheckFramebufferStatus(gl::FRAMEBUFFER) != gl::FRAMEBUFFER_COMPLETE)
        panic("the multisampled frame buffer object of " + std::to_string(samples) + " samples is not complete");
    set.width = width;
    set.height = height;
    set.samples = samples;
    // New storage has undefined contents, so the depth must be cleared before drawing tests
    // against it.
    set.state = TargetState::clear_due;
    return set;
}

// One scene step into the bound target: straight, or (two samples or more) through the target's
// multisample set, filled with what the target holds, drawn, and resolved back into the target.
void multisample(GlState& state, const batches::BatchPlan& plan, const StepTarget& target, std::uint32_t percent,
                 std::uint32_t samples) {
    // Below two samples no target is bound here: the drawing goes to whatever the caller has
    // bound.
    if (samples < 2) {
        draw(state, plan, state.frame_width, state.frame_height, percent);
        return;
    }
    // The set takes the allocated size, not the drawn size, because a multisample resolve needs
    // equal rectangles on both sides. A change of drawn size alone therefore does not remake it.
    gl::MultisampleSet& set = fit_multisample_set(state, target.set, target.full_width, target.full_height, samples);
    auto& later = state.later;
    if (!later.copy.program) later.copy = make_later_program(state, gl_sources::copy_fragment, "multisample copy");
    auto& gl = state.gl;
    plain_drawing_state(state);
    // The target's present colours are drawn into the set with a shader, since OpenGL ES does not
    // allow a blit into a multisampled frame buffer. The viewport covers the whole allocation
    // because the resolve later writes all of it back; anything left out here would return as
    // undefined pixels.
    gl.glBindFramebuffer(gl::FRAMEBUFFER, set.frame_buffer);
    gl.glViewport(0, 0, static_cast<std::int32_t>(set.width), static_cast<std::int32_t>(set.height));
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, target.colour);
    gl.glBindSampler(0, 0);
    gl::draw_fullscreen_program(state, later.copy, false, std::nullopt);
    // The scene itself covers only the drawn part, so the viewport shrinks again after the copy.
    gl.glViewport(0, 0, static_cast<std::int32_t>(target.width), static_cast<std::int32_t>(target.height));
    // The set has its own depth, separate from the target's and never copied to or from it, so it
    // needs its own clear.
    if (set.state == TargetState::clear_due) {
        gl.glDepthMask(1);
        gl.glClearDepthf(1.0f);
        gl.glClear(gl::DEPTH_BUFFER_BIT);
        set.state = TargetState::ready;
    }
    draw(state, plan, state.frame_width, state.frame_height, percent);
    // This blit resolves the samples. Source and destination rectangles are equal and the filter
    // is nearest, as a resolve requires.
    blit(state, set.frame_buffer, set.width, set.height, target.frame_buffer, set.width, set.height, false);
    // The blit left frame buffer 0 bound, so the target and its viewport are put back for what
    // follows.
    gl.glBindFramebuffer(gl::FRAMEBUFFER, target.frame_buffer);
    gl.glViewport(0, 0, static_cast<std::int32_t>(target.width), static_cast<std::int32_t>(target.height));
}

// Does one step of the list. Steps build on what earlier ones left in the targets, so their order
// must be kept.
void carry_out_step(GlState& state, const FrameStep& step, const batches::BatchPlan& plan, std::uint32_t samples) {
    const StepTarget frame = step_target(state, 0, 0);
    switch (step.kind) {
        case StepKind::CopyIn: {
            const StepTarget to = step_target(state, step.target, step.source);
            blit(state, frame.frame_buffer, frame.width, frame.height, to.frame_buffer, to.width, to.height,
                 step.filter == StepFilter::Linear);
            break;
        }
        case StepKind::KeptPicture:
            // The new picture goes into the larger target that is not being read: source 0 reads
            // picture 0 and writes picture 1, source 1 does the reverse. A source above 1 panics
            // in bind_menu_composite.
            menu_composite_into(state, 1 - static_cast<std::uint32_t>(step.source & 1),
                                static_cast<std::uint32_t>(step.source));
            break;
        case StepKind::Scene: {
            const StepTarget target = step_target(state, step.target, step.source);
            // The target is bound, and its depth cleared if due, before multisample runs, because
            // that function may draw straight into the current binding.
            plain_drawing_state(state);
            bind_step_target(state, target);
            multisample(state, plan, target, step.percent, samples);
            break;
        }
        case StepKind::CopyOut: {
            const StepTarget from = step_target(state, step.target, step.source);
            if (step.filter == StepFilter::Sharp)
                sharp_into_frame(state, from);
            else
                blit(state, from.frame_buffer, from.width, from.height, frame.frame_buffer, frame.width, frame.height,
                     step.filter == StepFilter::Linear);
            break;
        }
        case StepKind::Keep: {
            if (state.larger.state == TargetState::none) panic("made before");
            // Saves the frame at its own size in the third buffer, which was allocated to the
            // frame's size, so no filtering is needed.
            blit(state, frame.frame_buffer, frame.width, frame.height, state.larger.frame_buffers[2], frame.width,
                 frame.height, false);
            const auto index = static_cast<std::uint32_t>(step.source);
            // The index is stored twice: pending_composite records it for the state as a whole,
            // while larger.kept is passed to gpu::frame_steps on a later frame in Larger mode.
            state.pending_composite = index;
            state.larger.kept = index;
            break;
        }
    }
}

}  // namespace

// Builds a program from the shared flip vertex shader and the given fragment shader. Failure
// panics with the name and the error text, so callers can store the result without checking it.
gl::FlipProgram make_later_program(GlState& state, std::string_view fragment, std::string_view name) {
    Result<gl::FlipProgram> made = gl::make_flip_program(state, gl_sources::flip_vertex, fragment);
    if (!made) panic("the " + std::string(name) + " program failed: " + made.error().text);
    return *made;
}

// Makes the small target on first use and gives it new storage only when the allocated size
// changes.
void make_small_target(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t drawn_width,
                       std::uint32_t drawn_height) {
    gl::SmallTarget& small = state.small;
    auto& gl = state.gl;
    const bool fresh = small.state == TargetState::none;
    if (fresh) {
        gl.glGenFramebuffers(1, &small.frame_buffer);
        gl.glGenTextures(1, &small.colour);
        gl.glGenRenderbuffers(1, &small.depth);
    }
    // The drawn size is stored before the early return, so a new scale that fits the same
    // allocation still takes effect.
    small.drawn_width = drawn_width;
    small.drawn_height = drawn_height;
    if (!fresh && small.width == width && small.height == height) return;
    define_colour(state, small.colour, width, height, false);
    depth_storage(state, small.depth, width, height);
    attach(state, small.frame_buffer, small.colour, small.depth, "the small frame buffer object is not complete");
    small.width = width;
    small.height = height;
    small.state = TargetState::clear_due;
}

// Makes two scene pictures of the larger size and a third picture of the frame's size. A change in
// either size remakes all three.
void make_larger_target(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t frame_width,
                        std::uint32_t frame_height) {
    gl::LargerTarget& larger = state.larger;
    auto& gl = state.gl;
    const bool fresh = larger.state == TargetState::none;
    if (fresh) {
        gl.glGenFramebuffers(3, larger.frame_buffers.data());
        gl.glGenTextures(3, larger.colours.data());
        gl.glGenRenderbuffers(1, &larger.depth);
    }
    if (!fresh && larger.width == width && larger.height == height && larger.frame_width == frame_width &&
        larger.frame_height == frame_height)
        return;
    constexpr std::string_view incomplete = "the menu's larger frame buffer object is not complete";
    depth_storage(state, larger.depth, width, height);
    // Both scene pictures share one depth buffer, which is why one TargetState serves the pair: a
    // clear through either is a clear for both.
    for (std::size_t i = 0; i < 2; ++i) {
        define_colour(state, larger.colours[i], width, height, true);
        attach(state, larger.frame_buffers[i], larger.colours[i], larger.depth, incomplete);
    }
    define_colour(state, larger.colours[2], frame_width, frame_height, false);
    attach(state, larger.frame_buffers[2], larger.colours[2], std::nullopt, incomplete);
    larger.width = width;
    larger.height = height;
    larger.frame_width = frame_width;
    larger.frame_height = frame_height;
    larger.state = TargetState::clear_due;
    // The remade textures no longer hold the kept picture, so its index must go, or the next frame
    // would build on undefined pixels.
    larger.kept.reset();
}

// Sets up the inputs of the menu composite: the frame texture on unit 0, the saved frame on unit 2
// and the chosen larger picture on unit 3. The larger target must exist and the index be 0 or 1,
// otherwise it panics.
void bind_menu_composite(GlState& state, std::uint32_t index) {
    if (index > 1) panic("a menu composite past A and B");
    if (state.larger.state == TargetState::none) panic("made before");
    plain_drawing_state(state);
    const std::array<std::pair<std::uint64_t, GLuint>, 3> units{{{2, state.larger.colours[2]},
                                                                 {3, state.larger.colours[index]},
                                                                 {0, state.objects.frame_textures[0]}}};
    for (const auto& [unit, texture] : units) {
        gl::active_texture(state, unit);
        gl::bind_texture_2d(state, texture);
        state.gl.glBindSampler(static_cast<gl::GLuint>(unit), 0);
    }
    gl::bind_wash_texture(state);
}

void mark_targets_depth_due(GlState& state) {
    state.keep.depth_clear_due = true;
    // Targets in state none are skipped: raising them to clear_due would make the make functions
    // believe their GL names already exist.
    for (TargetState* target : {&state.small.state, &state.larger.state, &state.multisample_sets[0].state,
                                &state.multisample_sets[1].state})
        if (*target != TargetState::none) *target = TargetState::clear_due;
}

// Chooses the route for the frame. A half cut draws directly at 50 percent, with no extra target
// and no multisampling.
void draw_scene_steps(GlState& state, const request::Frame& frame, const batches::BatchPlan& plan, bool half_cut) {
    const std::uint32_t width = state.frame_width, height = state.frame_height;
    // The present scale is capped, so a request for 500 is handled as 400.
    const std::uint32_t s = frame.render_scale, p = std::min<std::uint32_t>(frame.present_scale, 400);
    TargetMode mode = TargetMode::Screen;
    if (!half_cut) {
        if (s == 100) {
            if (p > 100 && frame.enlarged_2d) {
                mode = TargetMode::Larger;
                // At least one pixel each way, since a size rounded down to zero would make the
                // frame buffer incomplete.
                make_larger_target(state, std::max(1u, gpu::scaled_size(width, p)),
                                   std::max(1u, gpu::scaled_size(height, p)), width, height);
            }
        } else if (s != 0) {
            // Sharp applies only when scaling up from a smaller picture: with sharp_scaling on, 75
            // gives Sharp but 150 gives Scaled. A scale of 0 never gets here and stays in Screen
            // mode.
            mode = s < 100 && frame.sharp_scaling ? TargetMode::Sharp : TargetMode::Scaled;
            const gpu::TargetSize size = gpu::target_sizes(mode, width, height, s)[0];
            make_small_target(state, size.width, size.height, std::max(1u, gpu::scaled_size(width, s)),
                              std::max(1u, gpu::scaled_size(height, s)));
        }
    }
    if (half_cut) {
        draw(state, plan, width, height, 50);
        return;
    }
    const std::uint32_t samples = gpu::sample_level(frame.multisampling, renderer_limits().samples.load());
    if (mode == TargetMode::Screen) {
        // The frame is only described here, not bound, so it must already be bound when this
        // function is called.
        multisample(state, plan, step_target(state, 0, 0), 100, samples);
        return;
    }
    // Only Larger mode can continue from a kept picture; the other modes start without one.
    const std::optional<std::uint32_t> kept = mode == TargetMode::Larger ? state.larger.kept : std::nullopt;
    for (const FrameStep& step : gpu::frame_steps(mode, s, p, kept)) carry_out_step(state, step, plan, samples);
    // The steps may end with frame buffer 0 or another target bound, so the frame is bound again
    // at full size for the drawing that follows.
    plain_drawing_state(state);
    state.gl.glBindFramebuffer(gl::FRAMEBUFFER, state.objects.frame_buffers[0]);
    state.gl.glViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

}  // namespace zelk::render::gles
