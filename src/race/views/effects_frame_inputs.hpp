// What the effects frame of the race start-up's rounds is handed from the live plain slot: the
// places it reads (the engine and physics tables' cell and the live fog cell), the view matrix
// cell's last matrix and the combined light colour of the render state.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::race::plain_slot {

struct EffectsFrameInputs {
    std::uint64_t place_tag = 0;  // 0: the places below are live cells, not a worker's copies
    Cell<blocks::EngineTables>* engine_tables = nullptr;
    PlainSlot* fog = nullptr;  // the slot whose fog cell the frame reads
    std::array<std::uint32_t, 16> matrix{};
    std::uint32_t light_colour = 0;
};

inline constexpr std::size_t light_colour_word = 15;  // of the render-state cell's payload

// Built at the call: the matrix under a shared borrow of the view matrix cell, the light colour
// under a read of the render-state cell (a writer there is a fatal stop).
EffectsFrameInputs effects_frame_inputs(Session& session, PlainSlot& live);

}  // namespace zelk::race::plain_slot
