// The OpenGL backend's own thread: it makes the context on the window it is given, loads the
// entry points, builds every program and object the frame loop needs, reports once on the ready
// channel and then hands its state to the frame loop, which takes frames from a rendezvous
// channel until every sender is gone.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"
#include "zelk/platform/sync/channel.hpp"

struct SDL_Window;

namespace zelk::render {

using ReadySender = sync::Sender<Status>;
using FrameReceiver = sync::Receiver<GlMessage>;

// A batch kind the scene programs are built for.
struct ShaderKind {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool first_blend = false;
    bool second_adds = false;
};
extern const std::array<ShaderKind, 9> batch_kinds;

}  // namespace zelk::render

namespace zelk::gl {

// Composes, links and looks up one batch kind's scene program; the link error text on failure.
Status build_scene_programs(GlState& state, const render::ShaderKind& kind);

// The thread's body: start, report, frame loop. A panic ends the thread with a log line and
// gives false.
bool run_gl_thread(SDL_Window* window, render::ReadySender ready, render::FrameReceiver frames);

// The start alone: the context made current, the entry points loaded and the state set up for
// the frame loop, or the error text.
Result<GlState> start_gl(SDL_Window* window);
// The part of the start after the entry points are loaded: the version, cuts and second-pass
// log lines, every program and object of the frame loop, and the renderer limits.
Status set_up_gl_state(GlState& state);

// How the GL thread ended: panicked is set when a fatal error stopped it.
struct GlThreadEnd {
    bool panicked = false;
};

// The running GL thread as the game thread holds it: the frame channel's sending end. Letting
// it go (or stop) closes the channel, so the frame loop ends, and joins the thread.
class GlBackend {
  public:
    GlBackend(std::thread thread, sync::Sender<render::GlMessage> frames,
              std::shared_ptr<std::atomic<bool>> panicked)
        : frames_(std::make_unique<sync::Sender<render::GlMessage>>(std::move(frames))),
          thread_(std::move(thread)),
          panicked_(std::move(panicked)) {}
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;
    ~GlBackend() { stop(); }
    // Waits until the thread takes the message; false when the thread has ended.
    bool send(render::GlMessage message) { return frames_ && frames_->send(std::move(message)); }
    // Closes the channel and joins the thread (once; later calls report the same end). A
    // failing join is fatal.
    GlThreadEnd stop();

  private:
    std::unique_ptr<sync::Sender<render::GlMessage>> frames_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> panicked_;
};

inline constexpr std::string_view ended_before_report = "the GL thread ended before it reported";

// Spawns the GL thread on a window made for OpenGL (sdl::request_gl_core_33 before the window
// is made) and waits for its ready message: the running backend, or the start's error text.
Result<std::unique_ptr<GlBackend>> start_gl_backend(SDL_Window* window);

// How many GL threads are in their body now: counted from the spawn to the body's end, so a
// joined backend no longer counts.
std::size_t gl_threads_running();

}  // namespace zelk::gl

namespace zelk::render::gles {

// The GL frame loop: draws each frame it receives until the channel closes.
void layer2d(gl::GlState state, FrameReceiver frames);

}  // namespace zelk::render::gles
