/*
 * Checks the frame, then gives back the colour to show with its size: larger colour 3 if the kept
 * larger picture was composed into it, else the screen colour. Errors go to the program log and do
 * not stop the return.
 */
#include "render/gpu/frame_end.hpp"

#include "render/dev/check.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::render::gpu {
namespace {

// The compose pass into larger colour 3 from the kept larger picture, on its own command buffer.
Status compose_kept(GpuBackend& b) {
    sdl_gpu::Device& d = *b.device;
    const sdl_gpu::CommandId commands = d.acquire_command_buffer();
    if (!commands) return sdl_gpu::device_error(d);
    // The mask leaves 0 or 1, so a kept_index of 3 reads colour 1 and the input is never the
    // output, colours[2].
    record_screen_copy(b, commands, b.larger.colours.at(b.kept_index & 1), b.larger.colours[2]);
    if (!d.submit(commands)) return sdl_gpu::device_error(d);
    return ok();
}

}  // namespace

Result<std::vector<std::uint8_t>> read_back(GpuBackend& b, const TextureRecord& colour) {
    return sdl_gpu::download_picture(*b.device, colour);
}

FinishedPicture finish_frame(GpuBackend& b, GpuFrame& frame) {
    if (Status drawn = dev::check(b, frame); !drawn)
        logfile::write_program_line("render: the frame did not finish: " + drawn.error().text);
    bool composed = false;
    if (b.kept_present) {
        // Cleared before the compose is tried, so one request lasts one call even if the compose
        // fails.
        b.kept_present = false;
        if (b.larger.state != target_none) {
            if (Status s = compose_kept(b); !s)
                logfile::write_program_line("render: the menu's larger 3D did not finish: " + s.error().text);
            else
                composed = true;
        }
    }
    if (composed) return {true, b.larger.colours[2], b.larger.width, b.larger.height, b.generation};
    // Also reached after a failed compose, at the screen's own size.
    return {true, b.screen_colour, b.width, b.height, b.generation};
}

}  // namespace zelk::render::gpu
