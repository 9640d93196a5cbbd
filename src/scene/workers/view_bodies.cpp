#include "scene/workers/view_bodies.hpp"

#include <string>

#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::scene::workers {
namespace {

// A slot of four or more, or one whose recorder or plain-slot copy the frame never gave, is a
// fault of the frame's code: the fatal path.
struct Taken {
    draw_calls::DrawRecorder& recorder;
    race::PlainSlot& plain;
};

Taken take_slot(ViewScratches& store, std::uint32_t slot, std::optional<std::uint32_t> plain_index, std::uint32_t user) {
    if (slot >= view_slots) panic(std::string(view_slot_past_four));
    draw_calls::DrawRecorder* recorder = store.recorders[slot];
    if (recorder == nullptr) panic(std::string(view_slot_past_four));
    store.recorder_users[slot].exchange(user);
    if (!plain_index || *plain_index >= view_slots || store.plains[*plain_index] == nullptr)
        panic(std::string(view_slot_without_copy));
    store.plain_users[*plain_index].exchange(user);
    return {*recorder, *store.plains[*plain_index]};
}

// The slot's own recorder and plain-slot copy, as a view drawn straight into the frame uses them.
ViewOutput slot_output(ViewScratches& store, std::uint32_t slot) {
    if (slot >= view_slots) panic(std::string(view_slot_past_four));
    draw_calls::DrawRecorder* recorder = store.recorders[slot];
    race::PlainSlot* plain = store.plains[slot];
    if (recorder == nullptr || plain == nullptr) panic(std::string(view_slot_without_copy));
    return {*recorder, *plain, slot, nullptr};
}

Status run(const std::function<Status(const ViewOutput&, std::uint32_t)>& step, const ViewOutput& output,
           std::uint32_t flags) {
    return step ? step(output, flags) : ok();
}

// The thread's turn for the life of a part, set back however the part ends.
struct TurnFor {
    std::uint64_t before = sync::turn();
    explicit TurnFor(std::uint64_t turn) { sync::set_turn(turn); }
    ~TurnFor() { sync::set_turn(before); }
};

}  // namespace

ViewOutput slot_view_output(ViewScratches& store, std::uint32_t slot) {
    return slot_output(store, slot);
}

Status draw_view_here(ViewScratches& store, const ViewInput& input, const FrameViewSteps& steps) {
    const Taken taken = take_slot(store, input.slot, input.plain_index, 1);
    const std::optional<WorkerShare> share = worker_share(input.share);
    const ViewOutput output{taken.recorder, taken.plain, 0, share ? &*share : nullptr};
    const Status status = run(steps.draw_view_to_scratch, output, input.view_flags);
    // Views 1 to 3 wait for this one before their own turns.
    sync::set_early_slot(0);
    return status;
}

draw_calls::fans::DrawnPart draw_view_part(ViewScratches& store, const ViewInput& input, std::uint32_t a,
                                           const FrameViewSteps& steps) {
    if (a >= view_slots) panic(std::string(view_slot_past_four));
    const TurnFor turn(input.turn.value_or(a));
    const Taken taken = take_slot(store, a, input.plain_index, a + 1);
    // The count of threads with directed rounding follows the word this thread takes.
    x87::load_control_word(input.control_word);
    draw_calls::fans::begin_part(taken.recorder, input.values, input.texture);
    const ViewOutput output{taken.recorder, taken.plain, a, nullptr};
    Status status = ok();
    if (input.mirror) {
        if (steps.frame_views) status = steps.frame_views(output);
    } else {
        status = run(steps.draw_view_to_scratch, output, input.view_flags);
    }
    sync::set_early_slot(a);
    return draw_calls::fans::take_part(taken.recorder, std::move(status));
}

void draw_view_part_job(ViewScratches& store, const ViewInput& input, std::uint32_t job, const FrameViewSteps& steps,
                        GuardedSlot<draw_calls::fans::DrawnPart>& result) {
    draw_calls::fans::DrawnPart part = draw_view_part(store, input, job + 1, steps);
    auto held = result.lock();
    *held = std::move(part);
}

}  // namespace zelk::scene::workers

namespace zelk::scene::scratch_store {

Status draw_view_in_place(workers::ViewScratches& store, const workers::ViewInput& input,
                          const workers::FrameViewSteps& steps) {
    const workers::ViewOutput output = workers::slot_view_output(store, input.slot);
    const std::uint32_t flags = input.slot == 0 ? input.view_flags : 0;
    if (steps.draw_view_to_scratch) ZELK_TRY(steps.draw_view_to_scratch(output, flags));
    if (steps.keep_view_results) ZELK_TRY(steps.keep_view_results(input.slot));
    if (steps.mirror_copy) ZELK_TRY(steps.mirror_copy(input.slot));
    return ok();
}

Status draw_mirror_slot(workers::ViewScratches& store, std::uint32_t k, const workers::FrameViewSteps& steps) {
    const workers::ViewOutput output = workers::slot_view_output(store, k + 2);
    return steps.frame_views ? steps.frame_views(output) : ok();
}

}  // namespace zelk::scene::scratch_store
