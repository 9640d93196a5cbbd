/*
 * Works out how many runs a view's lists may be cut into, or none, from the pool, the threads in
 * use and the switches.
 */
#include "scene/workers/worker_share.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zelk::scene::workers {

bool car_part_on(const char* value) {
    return value == nullptr || std::strcmp(value, "0") != 0;
}

bool car_part_switch() {
    static const bool on = car_part_on(std::getenv("ZELK_CAR_PART"));
    return on;
}

std::uint32_t frame_threads(const ShareInput& input) {
    if (input.draw_threads != 0) return std::min(input.draw_threads, input.parallelism);
    return input.mirror_beside_off ? 1 : input.parallelism;
}

std::optional<WorkerShare> worker_share(const ShareInput& input) {
    if (!input.car_part) return std::nullopt;
    if (input.pool_threads) {
        const std::uint32_t p = *input.pool_threads;
        if (p < input.used) return std::nullopt;
        const std::uint32_t t = frame_threads(input);
        if (t <= input.used) return std::nullopt;
        // Both tests above leave min(p, t - 1) at least equal to used, so the unsigned subtraction
        // can't wrap and the share is at least 1. With p = 3, t = 4 and used = 1 it is 3.
        return WorkerShare{std::min(p, t - 1) - input.used + 1, true, input.store};
    }
    if (input.draw_serial) return WorkerShare{3, false, input.store};
    return std::nullopt;
}

}  // namespace zelk::scene::workers
