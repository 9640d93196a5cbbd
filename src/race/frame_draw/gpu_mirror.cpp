/*
 * Wraps two GPU calls, keeping the drawn frame and stretching it, as the callbacks of a mirror
 * backend, each run inside with_gpu.
 */
#include "race/frame_draw/gpu_mirror.hpp"

#include "race/frame_draw/gl_mirror.hpp"
#include "render/draw.hpp"
#include "render/gpu/mirror_keep.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::race::frame_draw {

namespace store = draw_calls::texture_store;

store::MirrorBackend gpu_mirror_backend(bool frame_in_flight, const render::gles::HandBackScreen& screen) {
    store::MirrorBackend backend;
    backend.frame_in_flight = frame_in_flight;
    backend.keep_on_card = [screen](std::uint32_t width, std::uint32_t height) {
        // Stays false when with_gpu does not run the callback, so the caller learns that nothing
        // was kept.
        bool kept = false;
        (void)render::backend::with_gpu(
            [&](render::gpu::GpuBackend& b) { kept = render::gpu::keep_mirror_picture(b, screen, width, height); });
        return kept;
    };
    backend.scaled_frame = [screen](std::uint32_t width, std::uint32_t height) {
        return wait_for_scaled_frame([&]() -> Result<ScaledFrame> {
            // Starts as a good reply with no frame: if the callback does not run,
            // wait_for_scaled_frame counts no wait and logs no failure.
            Result<ScaledFrame> got = ScaledFrame{};
            (void)render::backend::with_gpu(
                [&](render::gpu::GpuBackend& b) { got = render::gpu::stretched_frame(b, screen, width, height); });
            return got;
        });
    };
    backend.finish_frame = [] { render::finish_pending_gl_frame(); };
    return backend;
}

}  // namespace zelk::race::frame_draw
