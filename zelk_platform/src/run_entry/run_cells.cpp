/*
 * Keeps the run's shared values in process-wide cells that threads can set and read without a lock
 * of their own. Single words are atomics; the HUD words and the render job sit behind a mutex and
 * a shared mutex. Readers get copies, so a later set does not change what they hold.
 */
#include "zelk/platform/run_entry/run_cells.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace zelk::run_entry {
namespace {

std::atomic<std::uint32_t> frames{0};
std::atomic<std::uint32_t> copy{0};
std::atomic<std::uint64_t> window_words{0};  // from in the high half, to in the low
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
    // The first non-zero number stays: setting 3 and then 5 leaves 3. Zero stands for unset.
    copy.compare_exchange_strong(unset, number);
}
std::optional<std::uint32_t> copy_number() {
    const std::uint32_t number = copy.load();
    return number == 0 ? std::nullopt : std::optional(number);
}

void set_render_job(std::shared_ptr<const RenderJob> next) {
    std::unique_lock lock(job_lock);
    // The old job moves into next, which is destroyed after the lock is released, so a job's
    // destructor does not run under it.
    job.swap(next);
}
std::shared_ptr<const RenderJob> render_job() {
    std::shared_lock lock(job_lock);
    return job;
}

RenderWindow render_window_of(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to) {
    return {from.value_or(0), to.value_or(0)};
}
// One store for both halves keeps a reader from pairing a new from with an old to. From 2 and to 5
// make 0x0000000200000005.
void set_render_window(RenderWindow window) { window_words.store(std::uint64_t{window.from} << 32 | window.to); }
RenderWindow render_window() {
    const std::uint64_t words = window_words.load();
    return {static_cast<std::uint32_t>(words >> 32), static_cast<std::uint32_t>(words)};
}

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
