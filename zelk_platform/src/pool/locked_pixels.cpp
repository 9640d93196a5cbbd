/*
 * Maps handles to locked pixels without keeping the pixels alive, and lets callers cache a lookup.
 * Each registration raises one shared generation number, which makes every cache look again. The
 * map is used under a lock that refuses to go on once poisoned, while the generation is read
 * without it.
 */
#include "zelk/platform/pool/locked_pixels.hpp"

#include <atomic>
#include <map>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::gfx {

namespace {

struct Registry {
    PoisonLock lock;
    std::map<std::uint32_t, std::weak_ptr<LockedPixels>> map;
    std::atomic<std::uint64_t> generation{0};
};

Registry& registry() {
    static Registry kept;
    return kept;
}

// A lock left poisoned by a fault in a holder stops the next user.
class RegistryGuard {
  public:
    explicit RegistryGuard(Registry& r) : guard_(r.lock) {
        if (r.lock.poisoned()) panic("the locked pixels' registry lock is poisoned");
    }

  private:
    PoisonGuard guard_;
};

}  // namespace

void register_locked_pixels(std::uint32_t handle, const SharedPixels& pixels) {
    Registry& r = registry();
    {
        RegistryGuard guard(r);
        r.map[handle] = pixels;
    }
    // Raised after the map is changed, so a reader that sees the new number also finds the new
    // entry.
    r.generation.fetch_add(1, std::memory_order_release);
}

SharedPixels find_locked_pixels(std::uint32_t handle) {
    Registry& r = registry();
    RegistryGuard guard(r);
    const auto found = r.map.find(handle);
    if (found == r.map.end()) return nullptr;
    // Yields null when the pixels have gone, the same answer as for an unknown handle.
    return found->second.lock();
}

std::uint64_t locked_pixels_generation() {
    return registry().generation.load(std::memory_order_acquire);
}

bool cached_locked_pixels(LockedPixelsCache& cache, std::uint32_t handle) {
    // Read before the lookup: a registration that lands in between leaves the cache with the older
    // number, so the next call looks again. Reading it afterwards could mark a stale result as
    // current.
    const std::uint64_t generation = locked_pixels_generation();
    if (cache.handle == handle && cache.generation == generation && !cache.pixels.expired()) return true;
    SharedPixels found = find_locked_pixels(handle);
    if (!found) {
        cache = {};
        return false;
    }
    cache = {generation, handle, found};
    return true;
}

}  // namespace zelk::gfx
