// The turn gate: a scene worker waits until the workers before it have passed a given point,
// so work the game did in one fixed order keeps that order on several threads. Each thread has
// a turn number (0 never waits); three gates hold the flags the workers wait on.
#pragma once

#include <cstdint>

namespace zelk::sync {

// The calling thread's turn; 0 in every thread until a scene worker sets it.
std::uint64_t turn();
void set_turn(std::uint64_t turn);

// Blocks until the calling thread's turn has come:
//   0: at once; 1..3: early slots 0..t-1 set; 4: the stage value is 1;
//   5..8: view slots 0..t-5 set; 9 and more: all four view slots set.
void wait_for_turn();

// The setting side, used by the race frame and the scene workers. Each setter wakes every
// waiter of its gate.
void publish_stage(std::uint8_t stage);
void set_early_slot(unsigned slot);  // slots 0..3; others are ignored
void clear_early_slots();
// Whether early slot n is set now (false past 3).
bool early_slot_set(unsigned slot);
void set_view_slot(unsigned slot);  // slots 0..3; others are ignored
void clear_view_slots();

}  // namespace zelk::sync
