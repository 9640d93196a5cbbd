/*
 * Draws two view slots, side by side or in turn, then folds the second part's recording into the
 * receiver. Both parts start from the states, texture and carried words read before either draws.
 * Part 0's results are kept before the join and part 1's after it.
 */
#include "draw_calls/fans/slot_parts.hpp"

#include <cstdlib>
#include <optional>

#include "zelk/base/math/turns.hpp"

namespace zelk::draw_calls::fans {
namespace {

struct InProgress {
    InProgress() { parts_in_progress().store(1); }
    ~InProgress() { parts_in_progress().store(0); }
};

// Only words that differ from the base are written. If part 0 set a word to 5 and part 1 left it
// alone, 5 stays; if part 1 set it to 7, its later write wins.
void write_changed(SlotPartSteps& steps, const CarriedWords& drawn, const CarriedWords& base) {
    if (!steps.write_carried) return;
    for (std::size_t k = 0; k < base.size(); ++k)
        if (drawn[k] != base[k]) steps.write_carried(k, drawn[k]);
}

}  // namespace

bool draw_serial_switch() {
    static const bool serial = std::getenv("ZELK_DRAW_SERIAL") != nullptr;
    return serial;
}

std::atomic<std::uint8_t>& parts_in_progress() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

Status draw_slot_parts(SlotPartSteps& steps, std::uint32_t a, std::uint32_t b) {
    if (a > 3 || b > 3 || a == b) return Error::bad_input(std::string(parts_on_one_slot));
    InProgress flag;
    DrawRecorder& receiver = steps.receiver;
    const StateValues base_values = receiver.states.values;
    const std::int32_t base_texture = receiver.states.texture;
    const CarriedWords base = steps.carried ? steps.carried() : CarriedWords{};
    // Last frame's view-slot flags would let part 1 take its turn before part 0 has drawn.
    sync::clear_early_slots();
    if (steps.before) steps.before();
    // Runs on every return below, and before the in-progress flag drops, as it is declared after
    // it.
    struct After {
        SlotPartSteps& steps;
        ~After() {
            steps.receiver.snapshot.reset();
            if (steps.after) steps.after();
        }
    } after{steps};

    CarriedWords words0 = base, words1 = base;
    Status first = ok();
    std::optional<DrawnPart> part;
    const auto here = [&] { first = steps.draw_here(a, words0); };
    const auto job = [&] {
        // Without a pool the job runs on the calling thread, so that thread's own turn has to be
        // put back.
        const std::uint64_t turn = sync::turn();
        sync::set_turn(1);
        struct TurnBack {
            std::uint64_t turn;
            ~TurnBack() { sync::set_turn(turn); }
        } back{turn};
        part = steps.draw_part(b, base_values, base_texture, words1);
    };
    if (steps.beside && !steps.serial) {
        steps.beside(job, here);
    } else {
        here();
        job();
    }
    // An empty part means the job never ran; nothing below may touch it.
    if (!part || !part->written) return Error::bad_input(std::string(part_not_ended));

    Status result = first;
    write_changed(steps, words0, base);
    if (result.ok() && steps.keep_view_results) result = steps.keep_view_results(0);
    if (result.ok() && steps.mirror_copy) result = steps.mirror_copy();

    // The first failure is the one returned, but the join still goes on after it.
    if (result.ok() && !part->status.ok()) result = part->status;
    const StateValues now = receiver.states.values;
    // Part 1 was recorded from the base states, while the receiver has since moved on, so its
    // draws are rebased before the join moves them away.
    rebase_part_states(part->drawing.draws, part->marks, now);
    join_part(receiver, std::move(part->drawing));
    carry_part_states(receiver, *part);
    // If part 1 left the texture alone, the one part 0 set stands.
    if (part->texture != base_texture) receiver.states.texture = part->texture;
    write_changed(steps, words1, base);
    if (result.ok()) {
        receiver.snapshot.reset();
        if (steps.keep_view_results) result = steps.keep_view_results(1);
    }
    return result;
}

}  // namespace zelk::draw_calls::fans
