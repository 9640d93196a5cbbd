// STAND-IN until the windscreen game and the contacts' emitters land: the least of each step the
// marks call, under its final name. The windscreen game is left as it is; a contact's rolling
// dust, grit, dust cloud or spray throws nothing.
#pragma once

#include <cstdint>

#include "effects/particles/body_contact.hpp"
#include "effects/particles/car_marks.hpp"
#include "effects/particles/car_pass.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// STAND-IN until "Cars' shadows and the windscreen" lands: the windscreen game's reset.
void pong(marks::MarksBlock& block, float screen_inset);

// STAND-IN until the rolling dust, the grit bursts with their dust cloud and the slip spray
// land: the chosen emitter throws nothing and the contact is left as it came.
Status run_contact_emitter(marks::MarksBlock& block, ContactEmitter emitter, WheelContact& contact, CarMarksC car);

}  // namespace zelk::effects
