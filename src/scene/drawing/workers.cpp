/*
 * Draws a frame's one to four view slots, side by side on the pool or one after another, and
 * returns a result for each. Slot 0 records straight into the game thread's recorder, while the
 * others fill recorders of their own and hand the finished drawing back. Each slot marks its
 * scratch as busy, runs the caller's draw entry, closes its overlay and signals that it is done,
 * which is what later slots wait for. The signals must be cleared before any slot of the frame
 * starts.
 */
#include "scene/drawing/workers.hpp"

#include <cstdlib>
#include <utility>

#include "draw_calls/fans/slot_parts.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::scene::workers {
namespace {

// A worker's turn number: slot k (1..3) waits for view slots 0 .. k-1 to be done.
constexpr std::uint64_t turn_of(std::uint32_t k) {
    return 4 + k;
}

std::uint32_t view_of(const SlotHandOff& hand, std::uint32_t k) {
    // Slot and view numbers both index arrays of four, so either one out of range stops the
    // program here.
    if (k >= slot_count || k >= hand.view_numbers.size()) panic("a drawing slot past the four");
    const std::uint32_t view = hand.view_numbers[k];
    if (view >= slot_count) panic("a view number past the four");
    return view;
}

void start_overlay(race::scene_points::PointOverlay& overlay, std::uint32_t fixed_points) {
    if (overlay.flag != 0) panic("scene workers: the point overlay is already borrowed");
    overlay.bytes.clear();
    // Multiplied in 64 bits so that a large count does not wrap: 400000000 points give 4800000000.
    overlay.start = std::uint64_t{12} * fixed_points;
}

race::PlainSlot& plain_of(SlotHandOff& hand, std::uint32_t view) {
    // The copies are kept by view number, not by slot number.
    race::PlainSlot* plain = hand.scratch.plain_copies[view];
    if (plain == nullptr) panic("a drawing slot without its plain-slot copy");
    return *plain;
}

}  // namespace

bool draw_serial() {
    return draw_calls::fans::draw_serial_switch();
}

void signal_slot_done(std::uint32_t n) {
    sync::set_view_slot(n);
}

SlotResult draw_first_slot(SlotHandOff& hand) {
    const std::uint32_t view = view_of(hand, 0);
    SlotScratch& scratch = hand.scratch.slots[0];
    if (hand.game_recorder == nullptr) panic("the first drawing slot without the game thread's recorder");
    // Busy marks hold the slot number plus one, since 0 means free.
    scratch.busy = 1;
    hand.scratch.plain_busy[view] = 1;
    start_overlay(scratch.view.overlay, hand.fixed_points);
    scratch.transform = hand.transform;
    scratch.transform_mode = 1;

    SlotContext context{0, view, scratch, plain_of(hand, view), *hand.game_recorder};
    SlotResult result;
    result.entry = hand.draw_entry ? hand.draw_entry(context) : ok();
    // The slot's own transform counts only if the mode is still 1 after the entry; otherwise the
    // one handed in is returned.
    result.transform = scratch.transform_mode == 1 ? scratch.transform : hand.transform;
    scratch.transform_mode = 0;
    scratch.view.overlay.start = race::scene_points::PointOverlay::no_copy;
    // Sent even when the entry returned an error, because later slots would otherwise wait for
    // this one without end.
    signal_slot_done(0);
    // This slot's draws are already in the game's recorder, so it reports no marks and leaves its
    // result's drawing empty.
    result.marks.fill(-1);
    result.values = hand.game_recorder->states.values;
    result.texture = hand.game_recorder->states.texture;
    scratch.busy = 0;
    return result;
}

SlotResult draw_slot(SlotHandOff& hand, std::uint32_t k) {
    const std::uint32_t view = view_of(hand, k);
    // The turn and the control word belong to the thread, which goes on to other work, so both are
    // kept here and put back at the end.
    const std::uint64_t kept_turn = sync::turn();
    sync::set_turn(turn_of(k));
    SlotScratch& scratch = hand.scratch.slots[k];
    scratch.busy = k + 1;
    hand.scratch.plain_busy[view] = k + 1;
    start_overlay(scratch.view.overlay, hand.fixed_points);
    const std::uint16_t kept_word = x87::control_word();
    // Loaded before drawing so that x87 arithmetic rounds the same whichever thread runs the slot.
    x87::load_control_word(hand.control_word);

    draw_calls::DrawRecorder* recorder = hand.scratch.recorders[k];
    if (recorder == nullptr) panic("a drawing slot without its recorder");
    if (recorder->borrow != 0) panic("scene workers: the slot's recorder is already borrowed");
    auto& states = recorder->states;
    // Each of these slots starts from the states handed in for the frame, not from those the slot
    // before it ended with.
    states.values = hand.values;
    states.texture = hand.texture;
    states.base = static_cast<std::int64_t>(recorder->drawing.draws.size());
    states.marks.fill(-1);
    states.texture_mark = -1;
    states.marking = 1;
    scratch.transform = hand.transform;
    scratch.transform_mode = 1;

    SlotContext context{k, view, scratch, plain_of(hand, view), *recorder};
    SlotResult result;
    result.entry = hand.draw_entry ? hand.draw_entry(context) : ok();

    // Marks are passed on only if marking is still on after the entry; otherwise -1 stands for
    // none.
    if (states.marking != 0) {
        result.marks = states.marks;
        result.texture_mark = states.texture_mark;
    } else {
        result.marks.fill(-1);
        result.texture_mark = -1;
    }
    states.marking = 0;
    result.values = states.values;
    result.texture = states.texture;
    result.transform = scratch.transform_mode == 1 ? scratch.transform : hand.transform;
    scratch.transform_mode = 0;

    signal_slot_done(k);
    scratch.view.overlay.start = race::scene_points::PointOverlay::no_copy;
    // The replacement is fetched while the recorder still holds the finished drawing, because the
    // call is given that drawing. The exchange then moves it into the result.
    draw_calls::NotedDrawing fresh = hand.take_buffers ? hand.take_buffers(recorder->drawing) : draw_calls::NotedDrawing{};
    result.drawing = std::exchange(recorder->drawing, std::move(fresh));
    x87::load_control_word(kept_word);
    sync::set_turn(kept_turn);
    scratch.busy = 0;
    return result;
}

std::array<SlotResult, slot_count> draw_slots(SlotHandOff& hand) {
    const auto count = static_cast<std::uint32_t>(hand.view_numbers.size());
    if (count == 0) panic("a frame of no drawing slots");
    if (count > slot_count) panic("a drawing slot past the four");
    // Signals left from an earlier frame would let slots through before their predecessors have
    // drawn.
    sync::clear_view_slots();
    std::array<SlotResult, slot_count> results;
    if (count == 1) {
        results[0] = draw_first_slot(hand);
        return results;
    }
    // A slot that waits its turn holds a thread: with fewer threads than slots, draw in turn.
    if (draw_serial() || pool::worker_count() < count) {
        // In this order the slots that a later one waits for are already done, so a single thread
        // is enough.
        results[0] = draw_first_slot(hand);
        for (std::uint32_t k = 1; k < count; ++k) results[k] = draw_slot(hand, k);
        return results;
    }
    // Task i draws slot i + 1, and each slot writes its own element, so the results need no lock.
    // The tasks refer to locals of this function, so they must all have ended before it returns.
    pool::run_beside(
        count - 1, [&](std::size_t i) { results[i + 1] = draw_slot(hand, static_cast<std::uint32_t>(i + 1)); },
        [&] { results[0] = draw_first_slot(hand); });
    return results;
}

}  // namespace zelk::scene::workers
