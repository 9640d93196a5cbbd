// STAND-IN: see step_neighbours.hpp.
#include "menu/steps/step_neighbours.hpp"

namespace zelk::menu {

Result<bool> show_welcome_picture(LoopContext&) { return false; }
Result<bool> show_service_picture(LoopContext&) { return false; }
// Unlike its neighbours this returns a Status, so the caller gets plain success, with no false to
// say that nothing was loaded.
Status load_slideshow_picture(Owners&, std::int32_t) { return ok(); }
Result<bool> show_car_page_picture(LoopContext&) { return false; }
Result<bool> draw_picture_from(const LoopStep&, LoopContext&) { return false; }

}  // namespace zelk::menu
