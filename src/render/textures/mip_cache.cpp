/*
 * Collects changed textures for the mip cache, but only after take_changed_textures has first been
 * called; earlier notes are dropped.
 */
#include "render/textures/mip_cache.hpp"

#include <atomic>

namespace zelk::render::textures {
namespace {

std::atomic<bool> used{false};

struct ChangedList {
    std::mutex lock;
    std::vector<TextureKey> pairs;
};
ChangedList& changed() {
    static ChangedList list;
    return list;
}

}  // namespace

void note_mip_change(std::uint32_t texture_id, std::uint32_t generation) {
    if (!used.load()) return;
    ChangedList& list = changed();
    std::lock_guard guard(list.lock);
    list.pairs.emplace_back(texture_id, generation);
}

MipCache& mip_cache() {
    static MipCache cache;
    return cache;
}

std::vector<TextureKey> take_changed_textures() {
    // Set before the list is emptied, so a note arriving meanwhile waits for the lock and stays
    // for the next call.
    used.store(true);
    ChangedList& list = changed();
    std::lock_guard guard(list.lock);
    return std::exchange(list.pairs, {});
}

bool mip_cache_used() {
    return used.load();
}

}  // namespace zelk::render::textures
