// The running renderer backend, process-wide: none (the software rasteriser behind an SDL
// renderer), the SDL GPU device's state, or the OpenGL thread. Beside it, each behind a lock of
// its own: the backend's own window (present while the OpenGL backend draws into a window of
// its own, which is then the presenting window) and the GPU device record. The renderer start
// fills them; the renderer swap empties them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl_gpu.hpp"
#include "zelk/platform/render/gl_thread.hpp"

struct SDL_Window;

namespace zelk::render {

namespace gpu {
struct GpuBackend;
}
struct GpuBackendDeleter {
    void operator()(gpu::GpuBackend* backend) const;
};
// The SDL GPU backend's state on its device (gpu_backend.hpp). SDL2 has no GPU device API, so a
// run never makes one; the tests make it on a device of their own.
struct GpuBackendState {
    std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter> gpu;
};

// The OpenGL backend: its thread and the window it draws into.
struct GlBackendRun {
    std::unique_ptr<gl::GlBackend> threads;
    SDL_Window* window = nullptr;
};

using Backend = std::variant<std::monostate, GpuBackendState, GlBackendRun>;

// Shows the presenting window. With no own window, or the game window as its own: the game
// window is shown and raised. Otherwise the own window takes the game's icon (logging "platform:
// the window's icon was not set" when it cannot), gets the size when forced or hidden, and when
// hidden is placed at the game window's position, shown and raised while the game window hides.
void set_window_icon(SDL_Window* game_window, std::uint32_t width, std::uint32_t height, bool force_size);

}  // namespace zelk::render

namespace zelk::render::gpu {

// Re-makes the GPU backend's targets for the size; nothing when the size is unchanged. Without
// a device a new size is refused with the device API's absence and the old targets kept.
Status make_targets(GpuBackendState& state, std::uint32_t width, std::uint32_t height);
// Releases every GPU object the state holds.
void release(GpuBackendState& state);

}  // namespace zelk::render::gpu

namespace zelk::render::backend {

// A poisoned record is a fatal error of the calling thread.
bool is_gl();
bool is_gpu();
// Puts a started backend into the record (the record must be empty).
void install(Backend running);
// Takes the backend out; the record reads none afterwards.
Backend take();

// The backend's own window, or none.
SDL_Window* own_window();
void set_own_window(SDL_Window* window);

// The GPU device record: present while a device exists.
std::optional<sdl_gpu::GpuDevice> take_gpu_device();
void set_gpu_device(sdl_gpu::GpuDevice device);

// A frame handed to the OpenGL thread and not yet drawn.
std::atomic<bool>& frame_in_flight();

// The frame presentation's waits for the OpenGL thread: how many, and the microseconds spent.
struct GlWaits {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> microseconds{0};
};
GlWaits& gl_waits();

// Hands a request to the OpenGL backend ("GL batches"), waiting while its channel is full and
// counting the wait; on failure logs "render: the frame did not come back: {why}". Nothing
// happens without an OpenGL backend; false when the request was not taken.
bool send_to_gl_thread(GlRequest request);

// The backend record held under its lock for the holder's life (a poisoned lock is fatal): which
// backend runs and, for the OpenGL backend, its request road without taking the lock again.
class HeldBackend {
  public:
    enum class Kind : std::uint8_t { None, Gpu, Gl };
    HeldBackend();
    HeldBackend(const HeldBackend&) = delete;
    HeldBackend& operator=(const HeldBackend&) = delete;
    ~HeldBackend();
    Kind kind() const { return kind_; }
    // As send_to_gl_thread, under the lock held; false without an OpenGL backend.
    bool send(GlRequest request);
    // The GPU backend's state under the lock held; none unless it runs on a device.
    gpu::GpuBackend* gpu();

  private:
    Kind kind_ = Kind::None;
    int uncaught_ = 0;  // exceptions in flight when taken: more at release means a panic
};

// Starts the OpenGL backend on a hidden, resizable window of its own of the size (at least 320 x
// 240), titled as given, when no backend runs; the record and the own window hold it afterwards.
// A window that SDL does not make gives its error text; a thread that does not start gives its
// error and the window it made is destroyed.
struct GlStart {
    enum class Outcome { Started, NoWindow, NotStarted, Running };
    Outcome outcome = Outcome::Started;
    std::string text;
};
GlStart start_gl(const std::string& utf8_title, std::uint32_t width, std::uint32_t height);

// Stops a backend taken out of the record: the OpenGL thread is joined and its window
// destroyed (a panic in the thread logs "render: the OpenGL backend's threads ended in a
// panic"); a GPU state is released.
void stop(Backend taken);

// Under the backend's lock, when the GPU backend runs on a device: the step with its state;
// false when it does not run.
bool with_gpu(const std::function<void(gpu::GpuBackend&)>& step);

// Under the backend's lock, when the GPU backend runs: its targets re-made for the size. When
// they cannot be, the backend is taken out (the software rasteriser draws the 3D), its state
// released, and the error returned for the caller to log and reset after.
Status refit_gpu_targets(std::uint32_t width, std::uint32_t height);

}  // namespace zelk::render::backend
