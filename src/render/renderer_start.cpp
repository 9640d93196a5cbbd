/*
 * Picks the kind of renderer, tries to start its backend and then makes the SDL renderer that
 * presents the window. session drives this: choose_renderer gives the kind, try_gpu or try_gl
 * attempts it, and a start that succeeds sets hardware_3d to 1. The rest of session reads that
 * flag to tell hardware from software drawing, so the attempt has to come before the reads.
 * reset_after_switch takes the flag back to 0, and resize_targets goes through it when the GPU
 * targets cannot be re-made.
 */
#include "render/renderer_start.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <mutex>

#include "render/background/pending_background.hpp"
#include "render/draw.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/quads/quads.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/ffi/sdl_gpu.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::render {
namespace {

// Shared by the whole process through choice(), with lock guarding both optionals. A set chosen
// outranks switch_value; while it is empty, choose_renderer reads the sources afresh on each call.
struct Choice {
    std::mutex lock;
    std::optional<RendererKind> chosen;
    std::optional<std::string> switch_value;
};
Choice& choice() {
    static Choice c;
    return c;
}

void log(std::string_view line) {
    logfile::write_program_line(line);
}

// The GPU attempt. SDL2 makes no device; were one made, it would be kept and the backend record
// would hold its state.
void try_gpu() {
    auto device = sdl_gpu::create_device();
    if (!device) {
        log(fmt::format("render: {}", device.error().text));
        return;
    }
    auto started = gpu::start(device->device);
    if (!started) {
        log(fmt::format("render: the GPU backend does not start ({})", started.error().text));
        return;
    }
    // Reached only when both the device and the backend exist. The early returns above leave
    // hardware_3d as it was, and session takes a 0 there as the fall to software.
    backend::set_gpu_device(*device);
    backend::install(GpuBackendState{std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter>(started->release())});
    frame_flags().hardware_3d.store(1);
    gfx::draw2d::prepare_quads(true);
}

void try_gl(std::uint32_t width, std::uint32_t height) {
    if (backend::is_gl() || gl_tried().load()) return;
    // Set before the attempt, so a start that fails counts too: a later call returns at the check
    // above until the flag is cleared.
    gl_tried().store(true);
    gles::set_frame_buffers_return(&give_back_frame_buffers);
    const backend::GlStart started = backend::start_gl(std::string(shell::window_title), width, height);
    switch (started.outcome) {
    case backend::GlStart::Outcome::Started:
        log("render: the OpenGL backend (3.3 core), on its own thread");
        frame_flags().hardware_3d.store(1);
        gfx::draw2d::prepare_quads(true);
        break;
    case backend::GlStart::Outcome::NoWindow:
        log(fmt::format("render: the OpenGL backend does not start ({})", started.text));
        break;
    case backend::GlStart::Outcome::NotStarted:
        log(fmt::format("render: the OpenGL backend does not start ({}): the next renderer in the order draws the 3D",
                        started.text));
        break;
    case backend::GlStart::Outcome::Running:
        break;
    }
}

}  // namespace

RendererKind choose_renderer() {
    Choice& c = choice();
    std::optional<std::string> switch_value;
    {
        // The lock covers only the look at chosen and the copy of the switch value. The sources
        // are read after it is released, because that step may log and calls renderer_setting.
        std::lock_guard guard(c.lock);
        if (c.chosen) return *c.chosen;
        switch_value = c.switch_value;
    }
    return renderer_from_sources({switch_value, std::getenv("ZELK_RENDERER"), renderer_setting()}, log);
}

void set_chosen_renderer(std::optional<RendererKind> kind) {
    Choice& c = choice();
    std::lock_guard guard(c.lock);
    c.chosen = kind;
}

void set_renderer_switch(std::optional<std::string> value) {
    Choice& c = choice();
    std::lock_guard guard(c.lock);
    c.switch_value = std::move(value);
}

RendererKind running_kind() {
    // OpenGL is asked about first because try_gl sets hardware_3d as well; in the other order a
    // running OpenGL backend would be reported as Gpu.
    if (backend::is_gl()) return RendererKind::Gl;
    if (frame_flags().hardware_3d.load() != 0) return RendererKind::Gpu;
    return RendererKind::Software;
}

std::atomic<bool>& gl_tried() {
    static std::atomic<bool> tried{false};
    return tried;
}

SessionResult session(SDL_Window* window, std::uint32_t width, std::uint32_t height) {
    const RendererKind kind = choose_renderer();
    if (kind == RendererKind::Gpu) try_gpu();
    // Until the OpenGL thread draws frames it starts only when asked for: a GPU start that fails
    // goes on to the software rasteriser.
    if (kind == RendererKind::Gl) try_gl(width, height);
    if (kind == RendererKind::Software) log("render: the software rasteriser draws the 3D (--renderer or ZELK_RENDERER)");
    // A 0 here means either that software was chosen or that the hardware start failed. After a
    // successful start, prepare_quads(true) has already run.
    if (frame_flags().hardware_3d.load() == 0) gfx::draw2d::prepare_quads(false);
    // A video's render under the offscreen driver shows its frames to nobody: the capture takes
    // them from the screen picture before the present.
    const bool unseen = run_entry::rendering() && sdl::offscreen_video();
    const auto renderer = sdl::create_renderer(window, unseen ? sdl::RendererFor::Nobody : sdl::RendererFor::Screen);
    if (!renderer) return {};
    log(fmt::format("platform: the window's renderer is SDL's `{}`, {}", sdl::renderer_name(renderer->renderer, renderer->token),
                    frame_flags().hardware_3d.load() != 0 ? "the 3D on a GPU backend" : "the 3D on the software rasteriser"));
    return {true, *renderer};
}

void reset_after_switch() {
    // Cleared first because note_changed tests this flag: calls that see the 0 no longer fill the
    // pending texture table, which is dropped further down.
    frame_flags().hardware_3d.store(0);
    // The pending quads must reach their pictures before reset_quads clears the quad state, or
    // their drawing would be lost.
    gfx::draw2d::gather_quad_pixels();
    gfx::draw2d::reset_quads();
    recompute_quads_to_hardware();
    renderer_limits().anisotropy.store(1);
    renderer_limits().samples.store(1);
    background::drop_pending();
    textures::drop_pending();
    gl_feed::reset_gl_feed(gl_feed::gl_feed());
}

void backend::resize_targets(std::uint32_t width, std::uint32_t height) {
    const Status refit = backend::refit_gpu_targets(width, height);
    if (refit) return;
    log(fmt::format("render: the GPU backend cannot make its targets ({}): the software rasteriser draws the 3D",
                    refit.error().text));
    // Only a failed refit comes this far; after a successful one the flag, the quads and the
    // pending changes stay as they are.
    reset_after_switch();
}

}  // namespace zelk::render
