// The menu pictures: the loop steps that choose which full-screen picture a screen shows (a
// section's welcome, the service area's car, the car page's picture, a car's slideshow, a
// loop's own picture) and hand it to the picture loaders, and the event flows' picture screen.
// The pictures are named by the menus' texts (menu_state/picture_texts.hpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/pictures/picture_load.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view no_player_for_picture = "no current player (or one past the four)";
inline constexpr std::string_view car_past_service = "a car past the service pictures' table";
inline constexpr std::string_view page_past_four = "a page past the four";
inline constexpr std::string_view car_without_slideshow = "a car with no slideshow";
inline constexpr std::string_view path_too_short = "a picture's path of fewer than two characters";
inline constexpr std::string_view no_slide_tried = "no slideshow picture tried";
inline constexpr std::string_view overlay_store_held = "the loading overlay's store still holds a picture";
// The fault code of a picture the loaders did not draw.
inline constexpr std::uint32_t picture_not_drawn = 0x80712345;

// Rescales the picture onto the picture buffer; Ok(true) when it was not drawn. Otherwise the
// loading overlay's store takes a block of its own for a second load of the picture in the overlay
// mode (800 x 601, its own pitch), which is laid over the rescaled one when it loaded, and gives
// the block back: Ok(false).
Result<bool> load_picture_with_overlay(gfx::PathSource& picture, Owners& owners);

// Kind 19: the welcome picture of the chosen section.
Result<bool> show_welcome_picture(LoopContext& context);
// Kind 20: the current player's car in the service area.
Result<bool> show_service_picture(LoopContext& context);
// Kind 27 (direction 0), and the slideshow's controls (negative: backwards): the first picture
// of the carousel car's slideshow that exists from the slideshow position on.
Status load_slideshow_picture(Owners& owners, std::int32_t direction);
// Kind 28: the picture of the current car page for the carousel car.
Result<bool> show_car_page_picture(LoopContext& context);
// Kind 29: the loop's own picture rescaled; Ok(true) when it was not drawn.
Result<bool> draw_picture_from(const LoopStep& step, LoopContext& context);

// The picture screen: the picture loaded into the picture buffer and shown full-screen with the
// menu sprites' backdrop sprite over it. Ok with the mark 1 when the picture was not shown, else 0.
Result<std::uint8_t> show_full_screen_picture(gfx::PathSource& picture, Owners& owners);
// The event flows' picture screen: the first or second flow picture, below the captions store's
// common picture folder.
Result<std::uint8_t> picture_screen(LoopContext& context, bool second);

}  // namespace zelk::menu
