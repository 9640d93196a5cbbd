// STAND-IN until the menu pictures and the slideshow land: the steps of theirs that the loop
// steps run, under their final names, each Ok(false) with nothing done (no picture is loaded).
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

Result<bool> show_welcome_picture(LoopContext& context);
Result<bool> show_service_picture(LoopContext& context);
Status load_slideshow_picture(Owners& owners, std::int32_t direction);
Result<bool> show_car_page_picture(LoopContext& context);
Result<bool> draw_picture_from(const LoopStep& step, LoopContext& context);

}  // namespace zelk::menu
