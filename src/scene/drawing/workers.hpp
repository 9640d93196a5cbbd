// The scene workers: the drawing slots of a race frame, slot 0 on the game thread and slots 1 to
// 3 on the data-parallel pool. Each slot draws its view list entry into its own view scratch,
// its own plain-slot copy and its own draw recorder, starting from the game thread's render
// states, control word and transform, and hands back its recorded drawing with the first draw
// at which it changed each state, its final states and its final transform. A slot signals its
// done flag when it has drawn, and a slot that steps a shared random word waits its turn first,
// so that the numbers come in the serial order of the slots.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "draw_calls/states/records.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene::workers {

inline constexpr std::uint32_t slot_count = 4;

// One drawing slot's scratch: its point records (with the overlay and bitmap of the view), its
// transform with the transform mode word (1 while the slot's own), and its busy word.
struct SlotScratch {
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    ViewScratch view;
    std::array<float, 12> transform{};
    std::uint32_t transform_mode = 0;
    std::uint32_t busy = 0;  // slot number + 1 while drawing
    SlotScratch() { view.records = points.get(); }
};

// The four slots' scratch, the four plain-slot copies (by view number) with their busy words,
// and the recorders of slots 1 to 3 (slot 0 records into the game thread's own).
struct SceneScratch {
    std::array<SlotScratch, slot_count> slots;
    std::array<race::PlainSlot*, slot_count> plain_copies{};
    std::array<std::uint32_t, slot_count> plain_busy{};
    std::array<draw_calls::DrawRecorder*, slot_count> recorders{};
};

// What slot k draws with.
struct SlotContext {
    std::uint32_t slot = 0, view = 0;
    SlotScratch& scratch;
    race::PlainSlot& plain;
    draw_calls::DrawRecorder& recorder;
};
// The drawing of the slot's view list entry.
using DrawEntry = std::function<Status(SlotContext&)>;

// The frame's hand-off to its slots.
struct SlotHandOff {
    SceneScratch& scratch;
    std::span<const std::uint32_t> view_numbers;  // by slot; one entry a slot
    std::uint32_t fixed_points = 0;               // the course's fixed point count
    std::uint16_t control_word = 0x27F;           // the game thread's
    draw_calls::StateValues values{};             // the game thread's render states
    std::int32_t texture = 0;
    std::array<float, 12> transform{};
    draw_calls::DrawRecorder* game_recorder = nullptr;  // slot 0's
    DrawEntry draw_entry;
    // A fresh set of noted-drawing buffers for a recorder whose recording is handed on.
    std::function<draw_calls::NotedDrawing(const draw_calls::NotedDrawing&)> take_buffers;
};

// What a slot hands back.
struct SlotResult {
    Status entry = ok();
    draw_calls::NotedDrawing drawing;  // slots 1..3
    std::array<std::int64_t, draw_calls::state_count> marks{};
    std::int64_t texture_mark = -1;
    draw_calls::StateValues values{};
    std::int32_t texture = 0;
    std::array<float, 12> transform{};
};

// Draws every slot of the hand-off: one view draws slot 0 alone; more draw slots 1.. on the
// pool beside slot 0, or all in turn on the game thread when the pool has fewer threads than
// slots or ZELK_DRAW_SERIAL is set. Results by slot.
std::array<SlotResult, slot_count> draw_slots(SlotHandOff& hand);

// Slot 0 on the game thread, and slot k on the calling thread.
SlotResult draw_first_slot(SlotHandOff& hand);
SlotResult draw_slot(SlotHandOff& hand, std::uint32_t k);

// Sets slot n's done flag and wakes every waiter.
void signal_slot_done(std::uint32_t n);

// Whether ZELK_DRAW_SERIAL is present (read once).
bool draw_serial();

}  // namespace zelk::scene::workers
