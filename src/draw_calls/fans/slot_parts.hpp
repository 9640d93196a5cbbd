// A view and its mirror slot drawn as two parts: part 0 into the receiving recorder on the
// calling thread, part 1 into a recorder of its own, beside it on the draw pool or after it, then
// joined in that order as if one thread had drawn both. The twelve carried words each part may
// change are written back where that part changed them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "draw_calls/fans/part_join.hpp"

namespace zelk::draw_calls::fans {

inline constexpr std::string_view parts_on_one_slot =
    "two parts of one drawing on one view slot, or a slot not drawn by parts";
inline constexpr std::string_view part_not_ended = "a drawing run that did not end";

// ZELK_DRAW_SERIAL, read once: present (with any value, also empty) means parts are drawn one
// after the other on the calling thread.
bool draw_serial_switch();

using CarriedWords = std::array<std::uint32_t, 12>;

// What the parts are drawn with; the drawing of the views themselves is the scene's.
struct SlotPartSteps {
    DrawRecorder& receiver;
    // The carried words as they stand, and one written back.
    std::function<CarriedWords()> carried{};
    std::function<void(std::size_t word, std::uint32_t value)> write_carried{};
    // Before the parts: the recorders' target sizes and the worker copy; after them: its release.
    std::function<void()> before{};
    std::function<void()> after{};
    // Part 0, view slot a, into the receiver on this thread; ends by setting view-slot flag 0.
    std::function<Status(std::uint32_t slot, CarriedWords& words)> draw_here{};
    // Part 1, view slot b, into a recorder of its own started from these states (turn 1).
    std::function<DrawnPart(std::uint32_t slot, const StateValues& values, std::int32_t texture, CarriedWords& words)>
        draw_part{};
    std::function<Status(std::uint32_t part)> keep_view_results{};
    std::function<Status()> mirror_copy{};
    // Runs `job` on the pool while the calling thread runs `here`; none: no pool.
    std::function<void(const std::function<void()>& job, const std::function<void()>& here)> beside{};
    bool serial = false;  // ZELK_DRAW_SERIAL
};

// The program-wide parts-in-progress flag: 1 while a view is drawn in parts.
std::atomic<std::uint8_t>& parts_in_progress();

Status draw_slot_parts(SlotPartSteps& steps, std::uint32_t a, std::uint32_t b);

}  // namespace zelk::draw_calls::fans
