// The drawing steps of the service area, inspection and start screens: the service area's boxes
// (opcode 75) and texts (86), the inspection's fault panel (51) and the start screen's message box
// (90).
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view start_box_without_stores = "a start box without the cheats' or the race's store";

Status draw_service_area_panels_step(Owners& owners);
Status draw_service_area_step(Owners& owners);
Status draw_inspection_panel_step(Owners& owners);
// The box of text 510 while no cheat bit 17 is set, the race settings word is not 1 and the
// highlighted item's value is 3.
Status draw_start_message_box_step(Owners& owners);

}  // namespace zelk::screens
