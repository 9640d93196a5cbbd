// The OpenGL backend's two threads. "GL" makes the context on the window it is given, loads the
// entry points, builds every program and object the command loop needs, reports once on the
// start channel and then runs the command loop until every command sender is gone. "GL batches"
// (gl_batches.hpp) stands between it and the game thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"
#include "zelk/platform/sync/channel.hpp"

struct SDL_Window;

namespace zelk::render {

// The GL thread's start report: whether a shader can read the target (never, on the desktop
// context), or why it did not start.
struct GlReady {
    bool shader_reads_target = false;
};
using ReadySender = sync::Sender<Result<GlReady>>;
using CommandReceiver = sync::Receiver<GlCommand>;

}  // namespace zelk::render

namespace zelk::gl {

// The body of the thread "GL": start, report, command loop. A panic is logged and takes the fatal
// path (area "render::gles") once the run entry installed it; without, the thread ends giving false.
bool run_gl_thread(SDL_Window* window, render::ReadySender ready, render::CommandReceiver commands);

// The start alone: the context made current, the entry points loaded and the state set up for
// the command loop, or the error text.
Result<GlState> start_gl(SDL_Window* window);
// The part of the start after the entry points are loaded: the version, cuts and second-pass
// log lines, every program and object of the command loop, and the renderer limits.
Status set_up_gl_state(GlState& state);

// How the backend's threads ended: panicked is set when a fatal error stopped one.
struct GlThreadEnd {
    bool panicked = false;
};

// The running OpenGL backend as the game thread holds it: the request channel's sending end and
// the threads "GL batches" and "GL". Letting it go (or stop) closes the request channel, so "GL
// batches" ends and closes the command channel, which ends "GL"; both are joined in that order.
class GlBackend {
  public:
    GlBackend(sync::Sender<render::GlRequest> requests, std::vector<std::thread> threads,
              std::shared_ptr<std::atomic<bool>> panicked)
        : requests_(std::make_unique<sync::Sender<render::GlRequest>>(std::move(requests))),
          threads_(std::move(threads)),
          panicked_(std::move(panicked)) {}
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;
    ~GlBackend() { stop(); }
    // Waits while the request channel is full; false when "GL batches" has ended.
    bool send(render::GlRequest request) { return requests_ && requests_->send(std::move(request)); }
    // Closes the channel and joins the threads (once; later calls report the same end). A
    // failing join is fatal.
    GlThreadEnd stop();

  private:
    std::unique_ptr<sync::Sender<render::GlRequest>> requests_;
    std::vector<std::thread> threads_;
    std::shared_ptr<std::atomic<bool>> panicked_;
};

inline constexpr std::string_view ended_before_report = "the GL's thread ended";
// The request channel holds two requests, the command channel one command.
inline constexpr std::size_t request_room = 2, command_room = 1;

// Spawns "GL" on a window made for OpenGL (sdl::request_gl_core_33 before the window is made),
// waits for its start report and, when it started, spawns "GL batches": the running backend, or
// the start's error text.
Result<std::unique_ptr<GlBackend>> start_gl_backend(SDL_Window* window);

// How many GL threads are in their body now: counted from the spawn to the body's end, so a
// joined backend no longer counts.
std::size_t gl_threads_running();

}  // namespace zelk::gl

namespace zelk::render::gles {

// The command loop: carries out each command until the channel closes, then releases the
// context and gives the window back.
SDL_Window* layer2d(gl::GlState state, CommandReceiver commands);
// The wash texture made (once) or re-made at the picture's size from its bytes.
void set_wash(gl::GlState& state, const command::SetWash& wash);

}  // namespace zelk::render::gles
