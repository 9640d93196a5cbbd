/*
 * Runs the tyre-change turn as a small state machine on a working copy of the record. The copy and
 * the last time are stored only through finish, so a failing screen call leaves both as they were.
 */
#include "drive/tyre_change_game.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::drive {

namespace {

using x87::Value;

constexpr std::uint8_t waiting = 0, running = 1, done = 2;

}  // namespace

// With a, b, c, d and u at 1, 1, 0, 1 and 0, position 0 gives log2(256) = 8 and a cost of 800,
// while 65535 gives 0. The factor d must not be 0.
std::int32_t tyre_change_time(std::uint32_t m, const TyreChangeFactors& f) {
    const Value x = Value(65536.0) - Value(static_cast<double>(m));
    const Value r = x87::sqrt(x * Value(f.a)) + Value(f.u);
    const Value l = Value(std::log2(r.f64()));
    const Value t = ((Value(f.d) * Value(f.b)) * l) / Value(f.d) + Value(f.c);
    return ((t * Value(1000.0)) / Value(10.0)).i32();
}

Result<std::uint32_t> tyre_change(TyreChangeRecord& stored, bool start, const TyreChangeFactors& factors,
                                  TyreChangeBest& best, const TyreChangeSteps& steps, std::uint32_t& last_time) {
    TyreChangeRecord work = stored;
    std::uint32_t result = 0;
    auto finish = [&]() -> Result<std::uint32_t> {
        if (!(work == stored)) stored = work;
        last_time = result;
        return result;
    };
    if (start) {
        work = {0, steps.now(), waiting};
        ZELK_TRY(steps.screen(work, 0));
    }
    // The button has to be seen released first, or a press held from before would stop the gauge
    // at once.
    if (work.state == waiting) {
        if (!steps.button_held()) work.state = running;
        return finish();
    }
    if (work.state == done) {
        result = work.time;
        return finish();
    }
    const bool held = steps.button_held();
    if (!held) {
        const std::uint32_t e = steps.now() - work.time;
        if (e < longest_ms) {
            // At 250 ms the gauge is 32768; at 500 ms the mask brings it back to 0.
            work.gauge = static_cast<std::uint32_t>((std::uint64_t{e} * 65536 / sweep_ms) & 0xFFFF);
            return finish();
        }
        work.gauge = 0;
    }
    // A press is costed at the gauge position the previous call stored, a timeout at position 0.
    const auto g = static_cast<std::uint32_t>(tyre_change_time(work.gauge, factors));
    if (g < best.time) {
        best.time = g;
        const auto name = steps.first_player_name();
        std::copy_n(name.begin(), best.holder.size(), best.holder.begin());
    }
    work.state = done;
    work.time = g;
    ZELK_TRY(steps.screen(work, 2));
    result = g;
    return finish();
}

}  // namespace zelk::drive
