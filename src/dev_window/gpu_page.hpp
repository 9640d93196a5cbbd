// The GPU page: which renderer draws the game, how often the GPU renderer hands work over, and
// the cuts that take single kinds of GPU work out of the picture.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "render/renderer_choice.hpp"

namespace zelk::dev_window {

struct GpuPageState {
    struct Seen {
        std::uint64_t flushes = 0;
        std::int64_t seconds = 0, nanoseconds = 0;
    };
    std::mutex lock;
    std::optional<Seen> seen;
};
GpuPageState& gpu_page_state();

// The names of the cuts that are on, in bit order, joined by ","; "none" when none is.
std::string cuts_text(std::uint32_t cuts);

// The backend line's text of a renderer kind with the GPU flushes counted so far.
std::string backend_text(render::RendererKind kind, std::uint64_t flushes);

struct GpuPageInputs {
    render::RendererKind kind = render::RendererKind::Software;
    float frame_rate = 0;
    std::uint64_t flushes = 0;
    std::int64_t seconds = 0, nanoseconds = 0;  // the monotonic clock
};

// The flushes a second since the pair last seen (none on the first frame or while the clock has
// not moved forwards); keeps the new pair.
std::optional<double> flush_rate(GpuPageState& state, std::uint64_t flushes, std::int64_t seconds,
                                 std::int64_t nanoseconds);

void draw_gpu_page(GpuPageState& state, const GpuPageInputs& inputs);

}  // namespace zelk::dev_window
