/*
 * Runs the OpenGL backend on two threads joined by channels. start_gl_backend first starts the GL
 * thread, which makes the context current, builds the start objects and sends one report back;
 * only after a good report does it start the batches thread. Requests then travel from the
 * returned GlBackend to the batches thread, which holds the sending end of the command channel
 * that the GL thread reads. The two threads share one panicked flag, and GlBackend::stop hands its
 * value back after joining them.
 */
#include "zelk/platform/render/gl_thread.hpp"

#include <fmt/format.h>

#include <cstring>
#include <string_view>
#include <system_error>

#include <pthread.h>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_batches.hpp"
#include "zelk/platform/render/gl_scene_programs.hpp"
#include "zelk/platform/platform_hooks.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gl_sources.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/platform/render/renderer_limits.hpp"

namespace zelk::gl {
namespace {

namespace sources = render::gl_sources;

void log(std::string_view line) {
    logfile::write_program_line(line);
}

// A failure that stops one of the backend's threads: logged, then the program's fatal path under
// the area "render::gles" once the run entry has installed it (before that the thread just ends).
void stop_on_failure(std::string_view thread, std::string_view message) {
    // Logged before the hook is looked at, so the reason is on record even when no hook is
    // installed.
    log(fmt::format("render: the {} thread stopped: {}", thread, message));
    if (platform_hooks::installed() && platform_hooks::get().error_hook)
        platform_hooks::get().error_hook("render::gles", Error::bad_input(std::string(message)));
}

// glUniform1i writes to the program in use, so the program is made current first, and it stays in
// use afterwards. The value is the index of a texture unit, not a texture's name.
void set_sampler_unit(GlState& state, GLuint program, std::string_view name, GLint unit) {
    state.gl.glUseProgram(program);
    state.gl.glUniform1i(uniform_location(state, program, name), unit);
}

// One entry of a vertex layout. The offset counts bytes from the start of a vertex, and a
// normalized unsigned byte reaches the shader as 0 to 1, so 255 becomes 1.0.
struct Attribute {
    GLuint index;
    GLint count;
    GLenum type;
    bool normalized;
    std::uint64_t offset;
};

// The GL ties an attribute to the array buffer bound at that moment and records it in the bound
// vertex array. The buffer is bound here; the caller must have bound the right vertex array before
// the call.
void point_attributes(GlState& state, GLuint buffer, std::uint32_t stride,
                      std::initializer_list<Attribute> list) {
    bind_array_buffer(state, buffer);
    for (const auto& a : list)
        vertex_attribute(state, a.index, a.count, a.type, a.normalized, stride, a.offset);
}

// A 2D texture of the size on the current unit, filtered nearest.
GLuint nearest_texture(GlState& state, std::int32_t width, std::int32_t height) {
    GLuint texture = 0;
    state.gl.glGenTextures(1, &texture);
    bind_texture_2d(state, texture);
    create_texture_2d(state, width, height, std::nullopt);
    // The GL's default minifying filter reads mipmap levels. NEAREST reads the base level alone,
    // so the texture needs no others.
    state.gl.glTexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, static_cast<GLint>(NEAREST));
    state.gl.glTexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, static_cast<GLint>(NEAREST));
    return texture;
}

// Extension names are read one at a time by index, and either of the two names is enough.
bool has_anisotropic_filtering(GlState& state) {
    GLint count = 0;
    state.gl.glGetIntegerv(NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* name = state.gl.glGetStringi(EXTENSIONS, static_cast<GLuint>(i));
        // A string_view cannot be built from a null pointer, so a name the GL does not give is
        // skipped.
        if (!name) continue;
        std::string_view text(reinterpret_cast<const char*>(name));
        if (text == "GL_EXT_texture_filter_anisotropic" || text == "GL_ARB_texture_filter_anisotropic")
            return true;
    }
    return false;
}

void read_limits(GlState& state) {
    std::uint32_t anisotropy = 1;
    // The anisotropy limit is a valid query only with the extension present. Without it the level
    // stays 1.
    if (has_anisotropic_filtering(state)) {
        GLfloat highest = 1.0f;
        state.gl.glGetFloatv(MAX_TEXTURE_MAX_ANISOTROPY, &highest);
        anisotropy = render::anisotropy_level_of(highest);
    }
    GLint samples = 1;
    state.gl.glGetIntegerv(MAX_SAMPLES, &samples);
    state.anisotropy_supported = anisotropy;
    render::renderer_limits().anisotropy.store(anisotropy);
    render::renderer_limits().samples.store(render::sample_level_of(samples));
}

}  // namespace

// A GL context is current on one thread at a time, so this has to run on the thread that will
// draw. The context is made current before the function addresses are loaded and before the first
// GL call in set_up_gl_state.
Result<GlState> start_gl(SDL_Window* window) {
    sdl::GlContext context = ZELK_TRY(sdl::create_gl_context(window));
    ZELK_TRY(sdl::make_gl_current(context));
    // With an interval of 0 a buffer swap does not wait for the display's refresh.
    sdl::set_swap_interval(0);
    GlFunctions functions =
        ZELK_TRY(load_gl_functions([](const char* name) { return sdl::gl_proc_address(name); }));

    GlState state;
    state.gl = functions;
    state.context = std::move(context);
    ZELK_TRY(set_up_gl_state(state));
    return state;
}

// Needs a current context and a filled function table in state.gl. The first step that fails ends
// the set-up with its error.
Status set_up_gl_state(GlState& state) {
    state.desktop = true;
    auto& gl = state.gl;

    const GLubyte* version = gl.glGetString(VERSION);
    // glGetString gives null on an error, which must not reach the formatter as a string.
    log(fmt::format("render: the GL is {}", version ? reinterpret_cast<const char*>(version) : "unknown"));
    if (auto cuts = render::read_gpu_cuts()) log(*cuts);
    log("render: a second pass over a first pass with an alpha is drawn as a draw of its own (the GL cannot "
        "read "
        "the target's colour and depth in a shader)");
    state.shader_reads_target = false;

    ZELK_TRY(make_start_programs(state));

    auto& objects = state.objects;
    objects.overlay = ZELK_TRY(make_flip_program(state, sources::flip_vertex, sources::overlay_fragment));
    objects.present[0] = ZELK_TRY(make_flip_program(state, sources::fit_vertex, sources::present_blue_first));
    objects.present[1] = ZELK_TRY(make_flip_program(state, sources::fit_vertex, sources::present_red_first));
    objects.present[2] = ZELK_TRY(make_flip_program(state, sources::fit_vertex, sources::present_mixed));
    // Sampler uniforms start out at unit 0, so without these two lines "kept" and "high" would
    // both read that unit.
    set_sampler_unit(state, objects.present[2].program, "kept", 2);
    set_sampler_unit(state, objects.present[2].program, "high", 3);

    gl.glGenVertexArrays(2, objects.vertex_arrays.data());
    gl.glGenBuffers(3, objects.scene_buffers.data());
    // Bound before the attributes are pointed, because the layout of all three scene buffers is
    // recorded in this vertex array.
    bind_vertex_array(state, objects.vertex_arrays[1]);
    // A 32-byte vertex: four floats at 0, four bytes at 16, four bytes at 20 and two floats at 24,
    // so 16 + 4 + 4 + 8. A change here has to be made in the scene shader's inputs too.
    point_attributes(state, objects.scene_buffers[0], 32,
                     {{0, 4, FLOAT, false, 0},
                      {1, 4, UNSIGNED_BYTE, true, 16},
                      {2, 4, UNSIGNED_BYTE, true, 20},
                      {3, 2, FLOAT, false, 24}});
    point_attributes(
        state, objects.scene_buffers[1], 16,
        {{4, 4, UNSIGNED_BYTE, true, 0}, {5, 4, UNSIGNED_BYTE, true, 4}, {6, 2, FLOAT, false, 8}});
    point_attributes(state, objects.scene_buffers[2], 8, {{7, 4, UNSIGNED_SHORT, false, 0}});

    gl.glGenSamplers(8, objects.samplers.data());
    make_samplers(state, objects.samplers);
    gl.glGenFramebuffers(2, objects.frame_buffers.data());
    gl.glGenRenderbuffers(1, &objects.render_buffer);
    gl.glGenTextures(5, objects.frame_textures.data());

    objects.quad_program = ZELK_TRY(link_program(state, sources::quad_vertex, sources::quad_fragment));
    set_sampler_unit(state, objects.quad_program, "atlas", 0);
    set_sampler_unit(state, objects.quad_program, "palettes", 1);
    objects.quad_size = uniform_location(state, objects.quad_program, "size");
    objects.atlas = nearest_texture(state, 2048, 2048);
    objects.palettes = nearest_texture(state, 2048, 32);
    gl.glGenVertexArrays(1, &objects.quad_vertex_array);
    gl.glGenBuffers(1, &objects.quad_buffer);
    // The quads have a vertex array of their own, so pointing attributes 0 and 1 here leaves the
    // scene's layout alone. The 24 bytes are six floats, in the order quad_vertices fills a
    // corner: position and atlas place, then the two marks.
    bind_vertex_array(state, objects.quad_vertex_array);
    point_attributes(state, objects.quad_buffer, 24, {{0, 4, FLOAT, false, 0}, {1, 2, FLOAT, false, 16}});
    gl.glGenTextures(2, objects.texture_pair.data());
    // The GL takes counter-clockwise triangles as front-facing unless told otherwise.
    gl.glFrontFace(CW);

    // The groups are keyed by width and height; these two square sizes are made ahead of any
    // request for them.
    for (std::uint32_t side : {128u, 256u})
        state.texture_groups[{side, side}] = create_array_texture(state, side, side, 16);

    read_limits(state);
    return ok();
}

// Returns false only when an exception was caught. A start that fails still returns true, because
// its error has already gone out through ready.
bool run_gl_thread(SDL_Window* window, render::ReadySender ready, render::CommandReceiver commands) {
    pthread_setname_np(pthread_self(), "GL");
    try {
        auto started = start_gl(window);
        if (!started) {
            ready.send(Result<render::GlReady>(std::move(started).error()));
            return true;
        }
        // Sent before the drawing loop is entered, since start_gl_backend blocks until the report
        // arrives. The flag is also read here, before started is moved from.
        ready.send(render::GlReady{started->shader_reads_target});
        (void)render::gles::layer2d(std::move(started).value(), std::move(commands));
        return true;
    } catch (const Panic& stop) {
        stop_on_failure("GL", stop.message());
    } catch (const std::exception& stop) {
        stop_on_failure("GL", stop.what());
    }
    return false;
}

GlThreadEnd GlBackend::stop() {
    // The sender is dropped before the first join, so a batches thread waiting for requests can
    // see its channel close.
    requests_.reset();
    for (std::thread& thread : threads_) {
        // A thread already joined is no longer joinable, so a second stop passes over it.
        if (!thread.joinable()) continue;
        try {
            thread.join();
        } catch (const std::system_error& failed) {
            zelk::panic(fmt::format("the GL thread is not joined: {}", failed.what()));
        }
    }
    // Read after the joins, so a flag set late by either thread is seen. Without a flag the answer
    // is false.
    return {panicked_ && panicked_->load()};
}

namespace {
// Counts GL threads from just before they are created until their body ends. The batches threads
// are not counted.
std::atomic<std::size_t> threads_in_body{0};
}  // namespace

std::size_t gl_threads_running() {
    return threads_in_body.load();
}

Result<std::unique_ptr<GlBackend>> start_gl_backend(SDL_Window* window) {
    // Room for one report lets the GL thread send it without waiting for the receiver.
    auto [ready_sender, ready] = sync::channel<Result<render::GlReady>>(1);
    auto [commands, command_receiver] = sync::channel<render::GlCommand>(command_room);
    auto panicked = std::make_shared<std::atomic<bool>>(false);
    // Raised before the thread exists, so the count cannot miss a thread that has started but not
    // yet run its first line.
    threads_in_body.fetch_add(1);
    std::thread gl_thread([window, panicked, ready_sender = std::move(ready_sender),
                           command_receiver = std::move(command_receiver)]() mutable {
        if (!run_gl_thread(window, std::move(ready_sender), std::move(command_receiver))) panicked->store(true);
        threads_in_body.fetch_sub(1);
    });
    auto report = ready.receive();
    // No report means the sender went away unused, as when an exception ends the start; otherwise
    // the report itself may hold an error. The thread is joined in both cases, because destroying
    // a joinable std::thread ends the program.
    if (!report || !report->ok()) {
        gl_thread.join();
        if (!report) return Error::bad_input(std::string(ended_before_report));
        return std::move(*report).error();
    }
    const bool additive = report->value().shader_reads_target;
    auto [requests, request_receiver] = sync::channel<render::GlRequest>(request_room);
    std::thread batches_thread([panicked, additive, request_receiver = std::move(request_receiver),
                                commands = std::move(commands)]() mutable {
        pthread_setname_np(pthread_self(), "GL batches");
        try {
            render::gles::batch_requests(std::move(request_receiver), std::move(commands), additive);
        } catch (const Panic& stop) {
            // The flag is set before the failure is reported, so code reached through the hook
            // already sees it.
            panicked->store(true);
            stop_on_failure("GL batches", stop.message());
        }
    });
    // stop joins in this order. The batches thread owns the command sender, so the GL thread's
    // command channel stays open until that thread lets go of it.
    std::vector<std::thread> threads;
    threads.push_back(std::move(batches_thread));
    threads.push_back(std::move(gl_thread));
    return std::make_unique<GlBackend>(std::move(requests), std::move(threads), std::move(panicked));
}

}  // namespace zelk::gl
