/*
 * Gathers the process's switches and turns them, with the display options passed in, into the
 * settings for drawing views, and those into the input for a view's pool share. The environment
 * and the processor count are read at first use and held in static locals, so a later change of a
 * variable has no effect.
 */
#include "hud/views/switches.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "draw_calls/fans/slot_parts.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::race {
namespace {

struct Switches {
    bool mirror_always, mirror_beside_off, car_part, draw_serial, players_beside;
};

const Switches& switches() {
    // mirror_beside_off runs the other way from its variable: it is true only for exactly "0", so
    // an unset variable leaves it false.
    static const Switches read{
        switch_set(std::getenv("ZELK_MIRROR_ALWAYS")),
        std::getenv("ZELK_MIRROR_BESIDE") != nullptr && std::strcmp(std::getenv("ZELK_MIRROR_BESIDE"), "0") == 0,
        scene::workers::car_part_switch(),
        draw_calls::fans::draw_serial_switch(),
        switch_not_zero(std::getenv("ZELK_PLAYERS_BESIDE")),
    };
    return read;
}

}  // namespace

bool switch_set(const char* value) {
    return value != nullptr;
}

// Unset, empty and "00" all count as on.
bool switch_not_zero(const char* value) {
    return value == nullptr || std::strcmp(value, "0") != 0;
}

std::uint32_t draw_thread_count() {
    static const std::uint32_t count = [] {
        const unsigned cores = std::thread::hardware_concurrency();
        // 16 processors give 4, 2 give 2, and an unknown count of 0 gives 1.
        return cores == 0 ? 1u : std::min(cores, 4u);
    }();
    return count;
}

ViewSettings view_settings(std::uint32_t draw_threads, std::uint32_t split_layout) {
    const Switches& s = switches();
    ViewSettings settings;
    settings.draw_threads = draw_threads;
    settings.split_layout = split_layout;
    settings.processors = draw_thread_count();
    settings.mirror_always = s.mirror_always;
    settings.mirror_beside_off = s.mirror_beside_off;
    settings.car_part = s.car_part;
    settings.draw_serial = s.draw_serial;
    settings.players_beside = s.players_beside;
    return settings;
}

scene::workers::ShareInput share_input(const ViewSettings& settings) {
    scene::workers::ShareInput input;
    const std::size_t pool_threads = pool::worker_count();
    // With no pool workers the field keeps its default.
    if (pool_threads > 0) input.pool_threads = static_cast<std::uint32_t>(pool_threads);
    input.draw_threads = settings.draw_threads;
    input.mirror_beside_off = settings.mirror_beside_off;
    // This is the capped processor count, not the pool's size.
    input.parallelism = settings.processors;
    input.car_part = settings.car_part;
    input.draw_serial = settings.draw_serial;
    return input;
}

}  // namespace zelk::race
