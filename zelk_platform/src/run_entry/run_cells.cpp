#include "zelk/platform/run_entry/run_cells.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace zelk::run_entry {
namespace {

std::atomic<std::uint32_t> frames{0};
std::atomic<std::uint32_t> copy{0};
std::atomic<std::uint32_t> window_word{0};
std::atomic<bool> rendering_now{false};

std::mutex hud_lock;
HudWords hud;

std::shared_mutex job_lock;
std::shared_ptr<const RenderJob> job;

}  // namespace

void set_frame_count(std::uint32_t count) { frames.store(count); }
std::uint32_t frame_count() { return frames.load(); }

void set_copy_number(std::uint32_t number) {
    std::uint32_t unset = 0;
    copy.compare_exchange_strong(unset, number);
}
std::optional<std::uint32_t> copy_number() {
    const std::uint32_t number = copy.load();
    return number == 0 ? std::nullopt : std::optional(number);
}

void set_render_job(std::shared_ptr<const RenderJob> next) {
    std::unique_lock lock(job_lock);
    job.swap(next);
}
std::shared_ptr<const RenderJob> render_job() {
    std::shared_lock lock(job_lock);
    return job;
}

std::uint32_t render_window_word(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to) {
    return (std::min(from.value_or(0), 65535u) << 16) | std::min(to.value_or(0), 65535u);
}
void set_render_window(std::uint32_t word) { window_word.store(word); }
std::uint32_t render_window() { return window_word.load(); }

void set_hud_words(HudWords words) {
    std::lock_guard lock(hud_lock);
    hud = words;
}
HudWords hud_words() {
    std::lock_guard lock(hud_lock);
    return hud;
}

void set_rendering(bool on) { rendering_now.store(on); }
bool rendering() { return rendering_now.load(); }

}  // namespace zelk::run_entry
