#include "video/capture/render_clock.hpp"

#include <atomic>

#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::video {

namespace {
std::atomic<std::uint64_t> drawn_count{0};
std::atomic<bool> drawn_flag{false};
constexpr std::uint64_t clock_at_first_frame = 0x1000000;
}  // namespace

void start_frame_count() { drawn_count.store(1); }
std::uint64_t frames_drawn() { return drawn_count.load(); }

void note_drawn_frame() {
    if (!run_entry::rendering()) return;
    // The viewer's play run starts the count when the render's play-back begins; a frame drawn
    // before any play-back (a test's, or a render of no race) starts it itself.
    if (drawn_count.load() == 0) start_frame_count();
    drawn_count.fetch_add(1);
    drawn_flag.store(true);
}

bool take_drawn_frame() { return drawn_flag.exchange(false); }

void reset_render_clock() {
    drawn_count.store(0);
    drawn_flag.store(false);
}

std::optional<std::uint32_t> frame_clock_at(std::uint64_t frames, std::uint32_t fps) {
    if (frames == 0 || fps == 0) return std::nullopt;
    return static_cast<std::uint32_t>((frames * 1000 - 1000) / fps + clock_at_first_frame);
}

std::optional<std::uint32_t> frame_clock() {
    const auto request = run_entry::render_job();
    if (!request) return std::nullopt;
    return frame_clock_at(frames_drawn(), request->fps);
}

}  // namespace zelk::video
