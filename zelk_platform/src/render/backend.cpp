/*
 * Keeps the one running renderer backend, its window and the GPU device in process-wide records,
 * each behind its own lock. A backend enters through install, is used under the lock through with
 * or HeldBackend, and leaves through take, after which stop can shut it down without holding the
 * record. Frames for OpenGL are sent to its thread, and GPU work runs as a step on the caller's
 * thread. The last part decides which of the two windows is shown.
 */
#include "zelk/platform/render/backend.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <utility>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/icon/window_icon.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gpu_backend.hpp"

namespace zelk::render::backend {

namespace {

// A record behind a lock with a poisoned flag; a poisoned one cannot be trusted here.
template <typename T>
struct Record {
    PoisonLock lock;
    T value{};
};

// Runs the step with the record locked and returns its result by value, so no reference to the
// record leaves through the return. The poisoned flag is read only once the lock is held.
template <typename T, typename Step>
auto with(Record<T>& record, std::string_view what, Step step) {
    PoisonGuard guard(record.lock);
    if (record.lock.poisoned()) zelk::panic(fmt::format("{} is poisoned", what));
    return step(record.value);
}

Record<Backend>& running() {
    static Record<Backend> record;
    return record;
}
Record<SDL_Window*>& own() {
    static Record<SDL_Window*> record;
    return record;
}
Record<std::optional<sdl_gpu::GpuDevice>>& device() {
    static Record<std::optional<sdl_gpu::GpuDevice>> record;
    return record;
}

constexpr std::string_view backend_what = "the renderer backend's record";
constexpr std::string_view own_window_what = "the backend's own window";
constexpr std::string_view device_what = "the GPU device record";

}  // namespace

bool is_gl() {
    return with(running(), backend_what, [](Backend& b) { return std::holds_alternative<GlBackendRun>(b); });
}

bool is_gpu() {
    return with(running(), backend_what,
                [](Backend& b) { return std::holds_alternative<GpuBackendState>(b); });
}

void install(Backend started) {
    with(running(), backend_what, [&](Backend& b) {
        // A backend must be taken out before another goes in; overwriting would drop a running one
        // without stop.
        if (!std::holds_alternative<std::monostate>(b))
            zelk::panic("a renderer backend started over a running one");
        b = std::move(started);
    });
}

Backend take() {
    // Leaves the empty state behind, so a second take gets nothing to stop.
    return with(running(), backend_what, [](Backend& b) { return std::exchange(b, Backend{}); });
}

SDL_Window* own_window() {
    return with(own(), own_window_what, [](SDL_Window*& w) { return w; });
}

void set_own_window(SDL_Window* window) {
    with(own(), own_window_what, [&](SDL_Window*& w) { w = window; });
}

std::optional<sdl_gpu::GpuDevice> take_gpu_device() {
    // Empties the record, so the device is handed out once for each set_gpu_device.
    return with(device(), device_what,
                [](std::optional<sdl_gpu::GpuDevice>& d) { return std::exchange(d, {}); });
}

void set_gpu_device(sdl_gpu::GpuDevice made) {
    with(device(), device_what, [&](std::optional<sdl_gpu::GpuDevice>& d) { d = made; });
}

std::atomic<bool>& frame_in_flight() {
    static std::atomic<bool> flag{false};
    return flag;
}

GlWaits& gl_waits() {
    static GlWaits waits;
    return waits;
}

namespace {

// Sends over the held record's OpenGL backend, counting the wait.
bool send_held(Backend& b, GlRequest request) {
    auto* gl = std::get_if<GlBackendRun>(&b);
    // Without an OpenGL backend nothing is sent and no wait is counted.
    if (!gl || !gl->threads) return false;
    const auto started = std::chrono::steady_clock::now();
    const bool taken = gl->threads->send(std::move(request));
    const auto waited =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // A send that fails is counted as well, since the caller waited for it all the same.
    gl_waits().count.fetch_add(1);
    gl_waits().microseconds.fetch_add(static_cast<std::uint64_t>(waited.count()));
    if (!taken) logfile::write_program_line("render: the frame did not come back: the OpenGL thread has ended");
    return taken;
}

}  // namespace

bool send_to_gl_thread(GlRequest request) {
    return with(running(), backend_what, [&](Backend& b) { return send_held(b, std::move(request)); });
}

// Holds the record's lock for the object's whole life, so the backend cannot be installed, taken
// or refitted meanwhile, and kind_ stays true. While it lives, the same thread should go through
// its members and not through functions such as send_to_gl_thread, which take the lock again.
HeldBackend::HeldBackend() : uncaught_(std::uncaught_exceptions()) {
    running().lock.lock();
    if (running().lock.poisoned()) {
        // A constructor that throws gets no destructor call, so the lock is released by hand
        // before the panic.
        running().lock.unlock(false);
        zelk::panic(fmt::format("{} is poisoned", backend_what));
    }
    const Backend& b = running().value;
    kind_ = std::holds_alternative<GlBackendRun>(b)      ? Kind::Gl
            : std::holds_alternative<GpuBackendState>(b) ? Kind::Gpu
                                                         : Kind::None;
}

HeldBackend::~HeldBackend() {
    // Passes true only if an exception began after construction and is now unwinding this object.
    // Comparing counts matters when it is built during another unwinding: 1 at the start and 1 at
    // the end is a normal finish.
    running().lock.unlock(std::uncaught_exceptions() > uncaught_);
}

bool HeldBackend::send(GlRequest request) {
    return send_held(running().value, std::move(request));
}

gpu::GpuBackend* HeldBackend::gpu() {
    auto* state = std::get_if<GpuBackendState>(&running().value);
    // The state can be present without a device, and that too counts as no GPU backend.
    if (!state || !state->gpu || !state->gpu->device) return nullptr;
    return state->gpu.get();
}

GlStart start_gl(const std::string& utf8_title, std::uint32_t width, std::uint32_t height) {
    // SDL applies OpenGL attributes to windows created afterwards, so this must come before the
    // window.
    sdl::request_gl_core_33();
    SDL_Window* window =
        sdl::create_gl_window(utf8_title, static_cast<int>(width), static_cast<int>(height), true);
    if (!window) return {GlStart::Outcome::NoWindow, SDL_GetError()};
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowMinimumSize(window, 320, 240);
    // Answers with Running where install would panic. The window made for this attempt belongs to
    // nobody else yet, so each failing path destroys it.
    if (!with(running(), backend_what, [](Backend& b) { return std::holds_alternative<std::monostate>(b); })) {
        SDL_DestroyWindow(window);
        return {GlStart::Outcome::Running, {}};
    }
    auto started = gl::start_gl_backend(window);
    if (!started) {
        SDL_DestroyWindow(window);
        return {GlStart::Outcome::NotStarted, started.error().text};
    }
    // From here the record owns the window, and stop destroys it; set_own_window only notes the
    // pointer for set_window_icon.
    install(GlBackendRun{std::move(*started), window});
    set_own_window(window);
    return {};
}

// Takes the backend by value, already out of the record, so waiting for its threads does not block
// users of the record. An empty backend needs no work.
void stop(Backend taken) {
    if (auto* gl = std::get_if<GlBackendRun>(&taken)) {
        const gl::GlThreadEnd end = gl->threads ? gl->threads->stop() : gl::GlThreadEnd{};
        if (end.panicked)
            logfile::write_program_line("render: the OpenGL backend's threads ended in a panic");
        // The threads go before the window, because they draw into it.
        gl->threads.reset();
        if (gl->window) SDL_DestroyWindow(gl->window);
        gl->window = nullptr;
    }
    if (auto* gpu_state = std::get_if<GpuBackendState>(&taken)) gpu::release(*gpu_state);
}

bool with_gpu(const std::function<void(gpu::GpuBackend&)>& step) {
    return with(running(), backend_what, [&](Backend& b) {
        auto* state = std::get_if<GpuBackendState>(&b);
        if (!state || !state->gpu || !state->gpu->device) return false;
        // The step runs under the record's lock, so the device cannot be released while it is in
        // use.
        step(*state->gpu);
        return true;
    });
}

// Without a GPU backend there is nothing to fit, and that is a success. If the targets cannot be
// made, the backend is moved out of the record and released, so is_gpu() is false afterwards and
// the caller gets the error.
Status refit_gpu_targets(std::uint32_t width, std::uint32_t height) {
    return with(running(), backend_what, [&](Backend& b) -> Status {
        auto* gpu = std::get_if<GpuBackendState>(&b);
        if (!gpu) return ok();
        Status made = gpu::make_targets(*gpu, width, height);
        if (made) return made;
        GpuBackendState state = std::get<GpuBackendState>(std::exchange(b, Backend{}));
        gpu::release(state);
        return made;
    });
}

}  // namespace zelk::render::backend

namespace zelk::render::gpu {

Status make_targets(GpuBackendState& state, std::uint32_t width, std::uint32_t height) {
    // An unchanged size returns before the device is looked at, so repeated calls cost nothing.
    if (state.gpu && state.gpu->width == width && state.gpu->height == height) return ok();
    if (!state.gpu || !state.gpu->device) return Error::recoverable(std::string(sdl_gpu::no_gpu_device));
    return make_targets(*state.gpu, width, height);
}

void release(GpuBackendState& state) {
    // Frees what the backend holds before the reset deletes the object itself; an empty state is
    // left as it is.
    if (state.gpu) release(*state.gpu);
    state.gpu.reset();
}

}  // namespace zelk::render::gpu

namespace zelk::render {

void GpuBackendDeleter::operator()(gpu::GpuBackend* backend) const {
    // The delete stands here, where the type is complete; deleting an incomplete type would skip
    // its destructor.
    delete backend;
}

void set_window_icon(SDL_Window* game_window, std::uint32_t width, std::uint32_t height, bool force_size) {
    SDL_Window* const presenting = backend::own_window();
    // With no separate presenting window, the game's window is the one to show, and its icon and
    // size stay as they are.
    if (!presenting || presenting == game_window) {
        if (!game_window) return;
        SDL_ShowWindow(game_window);
        SDL_RaiseWindow(game_window);
        return;
    }
    if (!icon::set_window_icon(presenting)) logfile::write_program_line("platform: the window's icon was not set");
    // Read before the window is shown below, since it marks the first showing. Later calls set the
    // icon again and change the size only when forced.
    const bool hidden = (SDL_GetWindowFlags(presenting) & SDL_WINDOW_HIDDEN) != 0;
    if (force_size || hidden)
        SDL_SetWindowSize(presenting, static_cast<int>(width), static_cast<int>(height));
    if (hidden) {
        if (game_window) {
            int x = 0, y = 0;
            // The presenting window takes over the game window's place on the screen. The game
            // window is hidden last, once its successor is up.
            SDL_GetWindowPosition(game_window, &x, &y);
            SDL_SetWindowPosition(presenting, x, y);
        }
        SDL_ShowWindow(presenting);
        SDL_RaiseWindow(presenting);
        if (game_window) SDL_HideWindow(game_window);
    }
}

}  // namespace zelk::render
