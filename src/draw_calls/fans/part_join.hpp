// Drawing parts and their join: a part of a view's drawing is made in a recorder of its own with
// its state writes marked; before it is appended to the receiving recorder its draws are given
// the states really in force at their place in one-thread order, and afterwards the states it set
// carry over to the receiver.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::draw_calls::fans {

using Marks = std::array<std::int64_t, state_count>;

// What a part hands back to be joined.
struct DrawnPart {
    bool written = false;  // false: the part's drawing never ended
    Status status;
    NotedDrawing drawing;
    Marks marks{};
    std::int64_t texture_mark = -1;
    StateValues values{};
    std::int32_t texture = no_texture;
    DrawnPart() { marks.fill(-1); }
};

// The part's recorder takes the receiver's states and texture, its base position becomes its
// draw count, every mark -1, marking on.
void begin_part(DrawRecorder& part, const StateValues& values, std::int32_t texture);
// Marking off; the marks (all -1 when marking was switched off meanwhile), the final states and
// texture and the noted drawing taken out (a fresh set from the pool in its place); the
// recorder's target cleared, its snapshot dropped and its held-texture cache emptied.
DrawnPart take_part(DrawRecorder& part, Status status);

// Each fan i whose inherited states (those with i < mark, unsigned) differ from `values` gets a
// snapshot of `values` for those states and its own for the rest; draws alike share one.
void rebase_part_states(std::span<DrawRecord> draws, const Marks& marks, const StateValues& values);

// Appends the part to the recorder: texture items kept unique, vertices after the recorder's,
// fans' first vertices moved by that offset; the part's arrays go back to the pool.
void join_part(DrawRecorder& recorder, NotedDrawing part);

// After a join: every state the part marked takes the part's final value in the receiver.
void carry_part_states(DrawRecorder& recorder, const DrawnPart& part);

}  // namespace zelk::draw_calls::fans
