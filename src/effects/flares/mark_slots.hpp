// The mark slots: short-lived screen-facing sprites at a car model's mark point. While the first
// car's record of the marks settings asks for one, every frame adds a slot that lives 60 ms of
// the effects clock; each live slot is aged and drawn as one square, its picture one of eight
// cells of the marks' corner table picked at random per slot and frame, straight into the noted
// drawing without clipping.
#pragma once

#include <string_view>

#include "effects/flares/pass_view.hpp"

namespace zelk::effects {

inline constexpr std::string_view mark_slot_null_matrix = "a live mark slot with a null matrix";
inline constexpr std::string_view mark_slot_model_past = "a mark slot's point past the car models'";

Status draw_mark_slots(Session& session, const EffectsPassView& pass);

// The frame's new slot when the first car asks for one: the highest free slot (life 0 or less),
// none while all 32 are live.
Status add_mark_slot(marks::MarksBlock& block);

}  // namespace zelk::effects
