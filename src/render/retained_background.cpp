/*
 * Remembers two shared pictures, the wash and the frame's background, in one process-wide record.
 * The pictures are guarded by a lock, while the switch and the counter are atomics used without
 * it.
 */
#include "render/retained_background.hpp"

#include <atomic>
#include <mutex>

namespace zelk::render::background {
namespace {

struct Kept {
    std::mutex lock;
    std::optional<SharedPicture> wash;
    std::optional<SharedPicture> background;
    std::atomic<bool> takes{false};
    std::atomic<std::uint64_t> counter{0};
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

std::uint64_t next_picture_number() {
    // fetch_add gives the old value, so the first call returns 0 + 1 = 1, which differs from a
    // default SharedPicture's number 0.
    return kept().counter.fetch_add(1) + 1;
}

void keep_wash_picture(const SharedPicture& picture) {
    std::lock_guard guard(kept().lock);
    kept().wash = picture;
}

std::optional<SharedPicture> kept_wash_picture() {
    std::lock_guard guard(kept().lock);
    return kept().wash;
}

bool takes_backgrounds() {
    return kept().takes.load();
}
void set_takes_backgrounds(bool takes) {
    kept().takes.store(takes);
}

void hand_over_background(const SharedPicture& picture) {
    std::lock_guard guard(kept().lock);
    kept().background = picture;
}

std::optional<SharedPicture> handed_background() {
    std::lock_guard guard(kept().lock);
    return kept().background;
}

void forget_pictures() {
    // Copies already given out still share ownership of their bytes. The counter runs on.
    std::lock_guard guard(kept().lock);
    kept().wash.reset();
    kept().background.reset();
}

}  // namespace zelk::render::background
