// A view slot's results after its drawing: the slot's camera record merged back into the
// session's view record three ways (only the words the drawing changed), its four matrices
// copied into the view matrix cell in reverse order, the car place the drawing reported stored
// into that car's block, and after a drawn mirror the overlay's place reset.
#pragma once

#include <cstdint>

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

// For each of the 28 words: the drawn value where it differs from the base, else the live one.
void merge_camera_record(std::uint32_t* live, const std::uint32_t* drawn, const std::uint32_t* base);

// Copies the first 28 words of the view record (the worker's copy when given, else the live
// block) into the slot's working and base camera records.
void prepare_slot_cameras(Session& session, ViewSlot& slot, const std::uint8_t* view_record_copy = nullptr);

// Keeps the results of slot n, or of slot n + 2 with the mirror flag.
Status keep_view_results(Session& session, FrameContext& context, std::uint32_t n, bool mirror);

}  // namespace zelk::race
