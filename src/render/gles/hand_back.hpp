// The frame hand-back: a frame a hardware backend drew comes back into the screen picture (for
// the frame show, screenshots, the mirror and the renderer swap). Under the backend lock for the
// whole call: the canvas rows written since the last frame go to the backend. The OpenGL backend
// gets a ReadBack behind them, and its reply's rows (bottom-up, red first) become the screen's
// rows (top-down, blue first, fourth byte 0); the SDL GPU backend draws them through the
// developer checks and its screen target is read back as it is. Every row of the screen is then
// marked changed.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::render::gles {

// The screen picture the frame comes back into: its locked pixels and its size in pixels.
struct HandBackScreen {
    std::uint32_t handle = gfx::screen_pixels_handle;
    std::uint32_t width = 0, height = 0;
};

// What the hand-back reaches: the in-flight flag, the backend lock and the backend's roads.
class HandBackPort {
  public:
    virtual ~HandBackPort() = default;
    virtual bool in_flight() = 0;
    // Takes the backend lock, held until release(); the backend running.
    virtual backend::HeldBackend::Kind hold() = 0;
    virtual void release() = 0;
    // Under the lock: the canvas rows written since the last frame, sent as a frame of their own.
    virtual void send_canvas_rows(const HandBackScreen& screen) = 0;
    // Under the lock: a request to the OpenGL backend; false when it was not taken.
    virtual bool send(GlRequest request) = 0;
    // Under the lock, with the SDL GPU backend: the canvas rows written since the last frame drawn
    // through the developer checks and the frame read back into the screen.
    virtual void bring_back_gpu_frame(const HandBackScreen& screen) = 0;
};

// The reply's rows copied into the screen: min(screen rows, reply rows) rows of width pixels,
// screen row i from the reply's row n - 1 - i counted from its end, each pixel's bytes (r, g, b,
// a) becoming (b, g, r, 0). A width of 0 copies nothing.
void copy_reply_rows(std::span<std::uint8_t> screen, std::uint32_t width, std::span<const std::uint8_t> reply);

// The hand-back over the port; nothing (and no lock taken) unless a frame is in flight. A reply
// channel closed without a reply is fatal.
void hand_back_with(HandBackPort& port, const HandBackScreen& screen);

// The SDL GPU backend's frame brought back at the size of its targets: the screen's canvas rows
// drawn through the developer checks, then the screen target read into the screen's pixels. A
// failure (a screen smaller than the frame among them) is logged as "render: the frame did not
// come back: {why}" and the screen keeps what it held.
void bring_back_gpu_frame(gpu::GpuBackend& backend, const HandBackScreen& screen);

// The hand-back over the process's backend and screen picture.
void hand_back_frame(const HandBackScreen& screen);
// The same for the screen at the size of the last frame sent to the OpenGL backend.
void hand_back_frame();

}  // namespace zelk::render::gles
